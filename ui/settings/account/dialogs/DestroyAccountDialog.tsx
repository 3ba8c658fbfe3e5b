import { Input } from 'antd';
import { useState } from 'react';
import { deleteAccount } from '../../../client';
import { useTranslation } from '../../../presentation/i18n/useTranslation';
import { SettingDialog } from '../../blocks/SettingDialog';
import { SettingDialogStore } from '../../blocks/settingDialogStore';

/** "Delete Account": the user types the display name shown; an empty field sends nothing. */
export function DestroyAccountDialog({ name }: { name: string }) {
  const { t } = useTranslation('settings/account');
  const [typed, setTyped] = useState('');
  const dialogs = SettingDialogStore.getState;

  const confirm = async () => {
    if (!typed.trim()) return;
    dialogs().setConfirmLoading(true);
    try {
      await deleteAccount(typed, () => {
        dialogs().setInActive('DestroyAccount');
        setTyped('');
      });
    } finally {
      dialogs().setConfirmLoading(false);
    }
  };

  return (
    <SettingDialog
      dialogKey="DestroyAccount"
      title={t('zxzh注销账号')}
      confirmText={t('qrsc确认删除')}
      confirmDisabled={!typed}
      danger
      onConfirm={() => void confirm()}
      onClose={() => setTyped('')}
    >
      <p>{t('qdyzxgzhm确定要注销该账号吗')}</p>
      <p className="account-delete__ask">{t('qsryxyhmyqr请输入以下用户名以确认')}</p>
      <p className="account-delete__name">{name}</p>
      <Input
        size="large"
        value={typed}
        autoFocus
        aria-label={t('qsryxyhmyqr请输入以下用户名以确认')}
        onChange={(event) => setTyped(event.target.value)}
        onPressEnter={() => void confirm()}
      />
    </SettingDialog>
  );
}
