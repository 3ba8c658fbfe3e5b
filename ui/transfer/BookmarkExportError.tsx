import { Button, Modal } from 'antd';
import { useEffect } from 'react';
import { create } from 'zustand';
import { environment } from '../client';
import { CONFIRM_WIDTH } from '../presentation/components/ConfirmDialog';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { provideCardDialog } from '../workspace/cardDialogs';
import { copyCardContent, copyCardLinks, exportCardContent } from './cardTransfer';
import { copyRequest, exportKind } from './transferRules';

const exportError = create<{ open: boolean }>()(() => ({ open: false }));

/** Opens the export-error dialog. */
export const openExportError = () => exportError.setState({ open: true });

/** "Failed to export", with the support address and one full-width "OK". */
export function BookmarkExportError() {
  const { t } = useTranslation('settings/import-export');
  const open = exportError((state) => state.open);
  const close = () => exportError.setState({ open: false });
  return (
    <Modal
      open={open}
      title={t('dcsb导出失败')}
      width={CONFIRM_WIDTH}
      centered
      destroyOnHidden
      onCancel={close}
      footer={
        <Button type="primary" block onClick={close}>
          {t('hd好的')}
        </Button>
      }
    >
      <p className="dialog-text">
        {t('bqdcsbqzshlx抱歉导出失败请重试或联系')}{' '}
        <a href={`mailto:${environment.supportEmail}`}>{environment.supportEmail}</a>.
      </p>
    </Modal>
  );
}

/**
 * Mounted once: gives the card menus, the batch menu and the reader their copy and export, and
 * shows the export-error dialog when an export is refused.
 */
export function CardTransferHost() {
  useEffect(() => {
    const stopCopy = provideCardDialog('copyCard', (cards, form) => {
      const request = copyRequest(form);
      void (request.links
        ? copyCardLinks(cards, request.links)
        : copyCardContent(cards, request.content));
    });
    const stopExport = provideCardDialog('exportCard', (cards, form, listLabel) => {
      exportCardContent(cards, exportKind(form), listLabel).catch((error: unknown) => {
        console.error('export failed', error);
        openExportError();
      });
    });
    return () => {
      stopCopy();
      stopExport();
    };
  }, []);
  return <BookmarkExportError />;
}
