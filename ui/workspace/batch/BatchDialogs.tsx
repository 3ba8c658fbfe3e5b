import { Button, Modal } from 'antd';
import { Bookmark } from '../../model/bookmarkStore';
import { ConfirmDialog, CONFIRM_WIDTH } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { FolderPicker } from '../folders/FolderPicker';
import {
  batchDialogs,
  confirmBatchArchive,
  confirmBatchDelete,
  moveSelectionTo,
} from './batchActions';

function ArchiveConfirm() {
  const { t } = useTranslation('card');
  const open = batchDialogs((state) => state.archiving);
  return (
    <ConfirmDialog
      open={open}
      title={t('gdkp归档卡片')}
      confirmText={t('gdqr归档确认')}
      onConfirm={confirmBatchArchive}
      onCancel={() => batchDialogs.setState({ archiving: false })}
    >
      <p className="dialog-text">{t('qdygdsyxzdkp确定要归档所有选中的卡片')}</p>
    </ConfirmDialog>
  );
}

/** Always asked, whatever the single-delete setting. */
function DeleteConfirm() {
  const { t } = useTranslation('card');
  const open = batchDialogs((state) => state.deleting);
  const count = Bookmark((state) => state.batchBookmarks.length);
  return (
    <ConfirmDialog
      open={open}
      title={t('sckp删除卡片')}
      confirmText={t('sc删除')}
      danger
      onConfirm={confirmBatchDelete}
      onCancel={() => batchDialogs.setState({ deleting: false })}
    >
      <p className="dialog-text">{t('qdyscgkp确定要删除个卡片', { count })}</p>
      <p className="dialog-footnote">
        {t('scdnrjbl30tkzszzjsckhhf删除的内容将保留30天可在设置最近删除中查看或恢复')}
      </p>
    </ConfirmDialog>
  );
}

function FolderPickerDialog() {
  const { t, tn, tc } = useTranslation('card');
  const picker = batchDialogs((state) => state.picker);
  const close = () => batchDialogs.setState({ picker: null });
  return (
    <Modal
      open={picker !== null}
      title={t(picker === 'restore' ? 'hfd恢复到' : 'ydd移动到')}
      width={CONFIRM_WIDTH}
      centered
      destroyOnHidden
      footer={[
        <Button key="cancel" onClick={close}>
          {tc('qx取消')}
        </Button>,
      ]}
      onCancel={close}
    >
      {picker && (
        <FolderPicker
          placeholder={tn('collection', 'xzwjj选择文件夹')}
          onSelectTreeNode={([groupId]) =>
            void moveSelectionTo(groupId, picker === 'restore').then((done) => done && close())
          }
        />
      )}
    </Modal>
  );
}

/** The batch toolbar's dialogs. */
export function BatchDialogs() {
  return (
    <>
      <ArchiveConfirm />
      <DeleteConfirm />
      <FolderPickerDialog />
    </>
  );
}
