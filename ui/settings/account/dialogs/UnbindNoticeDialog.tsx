import type { AuthProvider } from '../../../client';
import { useTranslation } from '../../../presentation/i18n/useTranslation';
import { SettingDialog } from '../../blocks/SettingDialog';
import { SettingDialogStore } from '../../blocks/settingDialogStore';
import { UNBIND_NAMES } from '../accountRules';

/** "Unbinding Confirmation" for the provider handed over as the dialog's state. */
export function UnbindNoticeDialog({ onUnbind }: { onUnbind: (provider: AuthProvider) => void }) {
  const { t } = useTranslation('settings/account');
  const provider = SettingDialogStore((store) => store.state) as AuthProvider | undefined;
  const confirm = () => {
    SettingDialogStore.getState().setInActive('UnbindNotice');
    if (provider) onUnbind(provider);
  };
  return (
    <SettingDialog dialogKey="UnbindNotice" title={t('jbqr解绑确认')} danger onConfirm={confirm}>
      {provider && t('jbhjwfsydl解绑后将无法使用登录', { thirdPartlyAuth: UNBIND_NAMES[provider] })}
    </SettingDialog>
  );
}
