import { Button, Modal } from 'antd';
import { useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { create } from 'zustand';
import type { FolderNode } from '../../model/conversions';
import { previousFolder } from '../../model/folderTree';
import { currentFolders, useLibraryFolders } from '../../model/libraryData';
import { ConfirmDialog, CONFIRM_WIDTH } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import {
  commitFolderIcon,
  previewFolderIcon,
  removeFolder,
  type FolderRemoval,
} from './folderActions';
import { IconPicker } from './IconPicker';

/** The folder menu's dialogs, each open on its own field. */
export const folderDialogs = create<{
  archive: FolderNode | null;
  remove: FolderNode | null;
  /** The folder whose icon is being chosen. */
  icon: string | null;
}>()(() => ({ archive: null, remove: null, icon: null }));

const close = () => folderDialogs.setState({ archive: null, remove: null });

/** After the open folder went away the view moves to the folder before it, or the inbox. */
function useLeaveRemoved() {
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  return (folder: FolderNode, before: FolderNode[]) => {
    if (pathname !== '/folder' || new URLSearchParams(search).get('id') !== folder.groupId) return;
    const previous = previousFolder(before, folder.groupId);
    navigate(previous ? `/folder?id=${encodeURIComponent(previous)}` : '/inbox');
  };
}

function DeleteFolderDialog() {
  const { t, tc } = useTranslation('collection');
  const folder = folderDialogs((state) => state.remove);
  const [running, setRunning] = useState<FolderRemoval | null>(null);
  const leave = useLeaveRemoved();
  const run = async (how: FolderRemoval) => {
    if (!folder || running) return;
    const before = currentFolders().folderList;
    setRunning(how);
    const done = await removeFolder(folder.groupId, how);
    setRunning(null);
    if (!done) return;
    close();
    leave(folder, before);
  };
  return (
    <Modal
      open={folder !== null}
      title={t('scwjj删除文件夹')}
      width={CONFIRM_WIDTH}
      centered
      destroyOnHidden
      onCancel={() => !running && close()}
      footer={[
        <Button key="cancel" disabled={running !== null} onClick={close}>
          {tc('qx取消')}
        </Button>,
        <Button
          key="only"
          loading={running === 'deleteOnly'}
          disabled={running === 'delete'}
          onClick={() => void run('deleteOnly')}
        >
          {t('ydsjx移到收件箱')}
        </Button>,
        <Button
          key="delete"
          danger
          type="primary"
          loading={running === 'delete'}
          disabled={running === 'deleteOnly'}
          onClick={() => void run('delete')}
        >
          {t('sc删除')}
        </Button>,
      ]}
    >
      <p className="dialog-text">{t('scwjjwt删除文件夹问题', { name: folder?.groupName ?? '' })}</p>
    </Modal>
  );
}

function ArchiveFolderDialog() {
  const { t } = useTranslation('collection');
  const folder = folderDialogs((state) => state.archive);
  const leave = useLeaveRemoved();
  return (
    <ConfirmDialog
      open={folder !== null}
      title={t('gd归档')}
      confirmText={t('qr确认')}
      onConfirm={async () => {
        if (!folder) return true;
        const before = currentFolders().folderList;
        const done = await removeFolder(folder.groupId, 'archive');
        if (done) leave(folder, before);
        return done;
      }}
      onCancel={close}
    >
      <p className="dialog-text">{t('gdwjjqr归档文件夹确认', { name: folder?.groupName ?? '' })}</p>
    </ConfirmDialog>
  );
}

/** The icon picker as a pop-up beside the folder's row; a click outside drops the preview. */
function FolderIconPopup() {
  const groupId = folderDialogs((state) => state.icon);
  const folder = useLibraryFolders().folderList.find((item) => item.groupId === groupId);
  const [width, setWidth] = useState(60);
  if (!groupId || !folder) return null;
  const row = [...document.querySelectorAll<HTMLElement>('[data-tree-key]')].find(
    (element) => element.dataset.treeKey === groupId,
  );
  const box = row?.getBoundingClientRect();
  const top = Math.max(0, Math.min(box?.top ?? 80, window.innerHeight - 528));
  const left = (box?.right ?? 300) + 8;
  const end = () => {
    setWidth(60);
    folderDialogs.setState({ icon: null });
  };
  return (
    <>
      <div
        className="icon-picker-backdrop"
        onClick={() => {
          previewFolderIcon(groupId, null);
          end();
        }}
      />
      <div className="icon-picker-popup" style={{ top, left, width }}>
        <IconPicker
          recommendKeywords={folder.groupName}
          resetable={(folder.coverType ?? -1) !== -1}
          onInit={() => setWidth(356)}
          onChange={(cancelled, icon) => {
            if (cancelled) {
              previewFolderIcon(groupId, null);
              end();
            } else previewFolderIcon(groupId, icon ?? null);
          }}
          onOk={() => {
            void commitFolderIcon(groupId);
            end();
          }}
        />
      </div>
    </>
  );
}

/** The dialogs the folder menu opens. */
export function FolderDialogs() {
  return (
    <>
      <ArchiveFolderDialog />
      <DeleteFolderDialog />
      <FolderIconPopup />
    </>
  );
}
