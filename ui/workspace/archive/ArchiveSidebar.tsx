import { useQuery } from '@tanstack/react-query';
import { Button, Dropdown, Modal } from 'antd';
import { useState } from 'react';
import { NavLink, useLocation, useNavigate } from 'react-router-dom';
import type { FolderNode } from '../../model/conversions';
import { visibleFolders } from '../../model/folderTree';
import { useArchivedFolders } from '../../model/libraryData';
import { archiveTotalQuery } from '../../model/libraryQueries';
import { Archive } from '../../model/libraryStores';
import { toMenuItems } from '../../presentation/components/actionMenu';
import { IconButton } from '../../presentation/components/IconButton';
import { TreeRow } from '../../presentation/components/TreeRow';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { DropTarget } from '../cardList/DropTarget';
import { FolderIcon } from '../folders/FolderIcon';
import { openAllInFolder } from '../folders/folderActions';
import {
  addressAfterRemoval,
  deleteArchivedFolder,
  isArchiveSectionOpen,
  restoreFolder,
  setArchiveSectionOpen,
} from './archiveFolders';
import '../sidebar/LibrarySidebar.css';
import '../folders/folders.css';
import { SectionHeader } from '../sidebar/SectionHeader';

/** The archived folder's delete dialog: with its cards, or keeping them archived. */
function DeleteArchivedFolder({
  folder,
  onClose,
  onDeleted,
}: {
  folder: FolderNode | null;
  onClose: () => void;
  onDeleted: () => void;
}) {
  const { t, tc } = useTranslation('card');
  const [running, setRunning] = useState<'all' | 'out' | null>(null);
  const run = async (how: 'all' | 'out') => {
    if (!folder || running) return;
    setRunning(how);
    const done = await deleteArchivedFolder(folder.groupId, how === 'out');
    setRunning(null);
    if (done) onDeleted();
  };
  return (
    <Modal
      open={folder !== null}
      title={
        folder && folder.childNodes.length > 0
          ? t('scqbzwjj删除全部子文件夹')
          : t('scqbwjj删除全部文件夹')
      }
      width={468}
      centered
      destroyOnHidden
      maskClosable={running === null}
      closable={running === null}
      onCancel={() => running === null && onClose()}
      footer={[
        <Button key="cancel" disabled={running !== null} onClick={onClose}>
          {tc('qx取消')}
        </Button>,
        <Button
          key="out"
          loading={running === 'out'}
          disabled={running === 'all'}
          onClick={() => void run('out')}
        >
          {t('ycwjj移出文件夹')}
        </Button>,
        <Button
          key="all"
          danger
          type="primary"
          loading={running === 'all'}
          disabled={running === 'out'}
          onClick={() => void run('all')}
        >
          {t('scqb删除全部')}
        </Button>,
      ]}
    />
  );
}

/** "Archived Folders": the archived tree, closed until the user opens it. */
function ArchivedFolders() {
  const { t, tn } = useTranslation('card');
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const openId = pathname === '/archive/folder' ? new URLSearchParams(search).get('id') : null;
  const folders = useArchivedFolders();
  const expanded = Archive((state) => state.folderTreeExpandedKeys);
  const [open, setOpen] = useState(isArchiveSectionOpen);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  // The address to leave for is worked out on the tree before the folder leaves it.
  const [removing, setRemoving] = useState<{ folder: FolderNode; address?: string } | null>(null);
  const rows = visibleFolders(folders, expanded);
  const menuItems = (folder: FolderNode) => [
    {
      label: t('hf恢复'),
      icon: <Icon name="icon_menu_restore" size={16} />,
      onAction: () => {
        const address = addressAfterRemoval(openId, folder.groupId);
        void restoreFolder(folder.groupId).then((done) => done && address && navigate(address));
      },
    },
    {
      label: tn('collection', 'zxbqydkqb在新标签页打开全部'),
      icon: <Icon name="icon_open_link" size={16} />,
      onAction: () => void openAllInFolder(folder.groupId),
    },
    {
      label: t('sc删除'),
      icon: <Icon name="icon_menu_delete" size={16} />,
      onAction: () => setRemoving({ folder, address: addressAfterRemoval(openId, folder.groupId) }),
    },
  ];

  return (
    <section className="folder-section" aria-labelledby="archived-folders-title">
      <SectionHeader
        titleId="archived-folders-title"
        title={t('gdwjj归档文件夹')}
        open={open}
        onToggle={() => {
          setOpen(!open);
          setArchiveSectionOpen(!open);
        }}
      />
      {open && (
        <div role="tree" aria-labelledby="archived-folders-title" className="folder-tree">
          {rows.map((folder, index) => (
            <Dropdown
              key={folder.groupId}
              trigger={['contextMenu']}
              open={menuFor === folder.groupId}
              onOpenChange={(next) => setMenuFor(next ? folder.groupId : null)}
              menu={{ items: toMenuItems(menuItems(folder)), onClick: () => setMenuFor(null) }}
            >
              <div>
                <DropTarget target="folder-archive" id={folder.groupId}>
                  <TreeRow
                    id={folder.groupId}
                    depth={folder.parentNodes.length}
                    expanded={
                      folder.childNodes.length > 0 ? expanded.includes(folder.groupId) : undefined
                    }
                    selected={openId === folder.groupId}
                    focused={index === 0}
                    highlighted={menuFor === folder.groupId}
                    icon={<FolderIcon icon={folder} />}
                    label={folder.groupName}
                    count={folder.size}
                    showZero
                    actions={
                      <IconButton
                        className="tree-row__more"
                        label={tn('collection', 'gd更多')}
                        icon={<span aria-hidden="true">…</span>}
                        tabIndex={-1}
                        onClick={(event) => {
                          event.stopPropagation();
                          setMenuFor(folder.groupId);
                        }}
                      />
                    }
                    onToggle={() => Archive.getState().toggleExpanded(folder.groupId)}
                    onOpen={() =>
                      navigate(`/archive/folder?id=${encodeURIComponent(folder.groupId)}`)
                    }
                  />
                </DropTarget>
              </div>
            </Dropdown>
          ))}
        </div>
      )}
      <DeleteArchivedFolder
        folder={removing?.folder ?? null}
        onClose={() => setRemoving(null)}
        onDeleted={() => {
          if (removing?.address) navigate(removing.address);
          setRemoving(null);
        }}
      />
    </section>
  );
}

/** The archive's sidebar: all archived cards with their count, then the archived folders. */
export function ArchiveSidebar() {
  const { t } = useTranslation('card');
  const { pathname } = useLocation();
  const count = useQuery(archiveTotalQuery()).data ?? 0;
  const active = pathname === '/archive/all';
  return (
    <nav className="library-sidebar" aria-label={t('ygd已归档')}>
      <h3 className="library-sidebar__heading">{t('ygd已归档')}</h3>
      <DropTarget target="archive">
        <NavLink
          to="/archive/all"
          className={`library-sidebar__row ${active ? 'is-active' : ''}`}
          aria-current={active ? 'page' : undefined}
        >
          <Icon name="icon_archive" size={16} />
          <span className="library-sidebar__label">{t('qbgd全部归档')}</span>
          <span className="library-sidebar__count">{count}</span>
        </NavLink>
      </DropTarget>
      <ArchivedFolders />
    </nav>
  );
}
