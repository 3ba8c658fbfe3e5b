import { useNavigate } from 'react-router-dom';
import type { SmartFolder } from '../../model/records';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { removeSmartFolder } from './smartFolderActions';

/** Asks before deleting a smart folder (its cards stay); `onDeleted` follows a success. */
export function DeleteSmartFolderDialog({
  folder,
  onClose,
  onDeleted,
}: {
  folder: SmartFolder | null;
  onClose: () => void;
  onDeleted?: () => void;
}) {
  const { t } = useTranslation(['insight', 'collection']);
  const navigate = useNavigate();
  return (
    <ConfirmDialog
      open={folder !== null}
      title={t('scznwjj删除智能文件夹')}
      confirmText={t('sc删除')}
      danger
      onConfirm={async () => {
        if (!folder) return true;
        const done = await removeSmartFolder(folder.idStr, navigate);
        if (done) onDeleted?.();
        return done;
      }}
      onCancel={onClose}
    >
      <p className="dialog-text">
        {t('scznwjjwt删除智能文件夹问题', { name: folder?.name ?? '' })}
      </p>
    </ConfirmDialog>
  );
}
