import { Modal } from 'antd';
import { useState } from 'react';
import { signOut } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';

/**
 * Asks before signing out. The spinner stays while the service is asked and a second press is
 * ignored; when the service cannot be reached the user stays signed in and the dialog closes.
 */
export function SignOutConfirm({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { t, tc } = useTranslation('settings');
  const [pending, setPending] = useState(false);
  const exit = () => {
    if (pending) return;
    setPending(true);
    signOut()
      .catch(() => onClose())
      .finally(() => setPending(false));
  };
  return (
    <Modal
      open={open}
      width={392}
      title={t('tcdl退出登录')}
      okText={t('tc退出')}
      cancelText={tc('qx取消')}
      okButtonProps={{ danger: true }}
      confirmLoading={pending}
      onOk={exit}
      onCancel={onClose}
    >
      {t('qdytczhm确定要退出账号吗')}
    </Modal>
  );
}
