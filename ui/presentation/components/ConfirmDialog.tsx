import { Modal } from 'antd';
import { useRef, useState, type ReactNode } from 'react';
import { useTranslation } from '../i18n/useTranslation';

/** Width of every confirmation dialog. */
export const CONFIRM_WIDTH = 392;

/**
 * A confirmation. `onConfirm` may be async: the confirm button then spins and a second press
 * is ignored until it settles; the dialog closes only when it resolves to true.
 */
export function ConfirmDialog({
  open,
  title,
  children,
  confirmText,
  cancelText,
  danger,
  notice,
  confirmDisabled,
  onConfirm,
  onCancel,
}: {
  open: boolean;
  title: string;
  children?: ReactNode;
  confirmText?: string;
  cancelText?: string;
  danger?: boolean;
  /** A notice: the confirm button alone acknowledges it. */
  notice?: boolean;
  confirmDisabled?: boolean;
  onConfirm: () => Promise<boolean> | boolean;
  onCancel: () => void;
}) {
  const { tc } = useTranslation();
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const confirm = async () => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      if (await onConfirm()) onCancel();
    } finally {
      running.current = false;
      setBusy(false);
    }
  };
  return (
    <Modal
      open={open}
      title={title}
      width={CONFIRM_WIDTH}
      centered
      destroyOnHidden
      okText={confirmText ?? tc('qd确定')}
      cancelText={cancelText ?? tc('qx取消')}
      okButtonProps={{ danger, loading: busy, disabled: confirmDisabled }}
      footer={notice ? (_, { OkBtn }) => <OkBtn /> : undefined}
      onOk={() => void confirm()}
      onCancel={onCancel}
    >
      {children}
    </Modal>
  );
}
