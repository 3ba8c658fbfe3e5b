import { Button, Modal } from 'antd';
import type { ReactNode } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { SettingDialogStore, type SettingDialogKey } from './settingDialogStore';
import './blocks.css';

/**
 * A settings dialog, open while its key is active in the store: a centred title, no close
 * cross, and "Cancel" with a confirm button that spins and is disabled while the store's
 * `confirmLoading` is set. Closing destroys the content, so each opening starts afresh.
 */
export function SettingDialog({
  dialogKey,
  title,
  width = 360,
  confirmText,
  confirmDisabled,
  danger,
  footer,
  onConfirm,
  onClose,
  children,
}: {
  dialogKey: SettingDialogKey;
  title: ReactNode;
  width?: number;
  confirmText?: string;
  confirmDisabled?: boolean;
  danger?: boolean;
  /** Replaces the default footer. */
  footer?: ReactNode;
  onConfirm?: () => void;
  /** Runs when the dialog is cancelled, before the store closes it. */
  onClose?: () => void;
  children?: ReactNode;
}) {
  const { t, tc } = useTranslation('settings');
  const open = SettingDialogStore((store) => store.active[dialogKey]);
  const loading = SettingDialogStore((store) => store.confirmLoading);
  const close = () => {
    onClose?.();
    SettingDialogStore.getState().setInActive(dialogKey);
  };
  const defaultFooter = (
    <div className="setting-dialog__footer">
      <Button onClick={close}>{tc('qx取消')}</Button>
      <Button
        type="primary"
        danger={danger}
        loading={loading}
        disabled={loading || confirmDisabled}
        onClick={onConfirm}
      >
        {confirmText ?? t('qr确认')}
      </Button>
    </div>
  );
  return (
    <Modal
      open={open}
      title={<div className="setting-dialog__title">{title}</div>}
      width={width}
      centered
      closable={false}
      destroyOnHidden
      mask={{ closable: false }}
      className="setting-dialog"
      footer={footer ?? defaultFooter}
      onCancel={close}
    >
      {children}
    </Modal>
  );
}
