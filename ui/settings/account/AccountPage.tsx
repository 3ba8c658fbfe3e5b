import { useQuery } from '@tanstack/react-query';
import { Button } from 'antd';
import { useEffect } from 'react';
import { displayName } from '../../model/records';
import { userInfoQuery } from '../../model/serviceQueries';
import { EmptyState } from '../../presentation/components/EmptyState';
import { SkeletonRows } from '../../presentation/components/SkeletonRows';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { appEvents } from '../../shell/appEvents';
import { ShareList } from '../../share/ShareList';
import { SectionCard, SettingsPage } from '../blocks/SectionCard';
import { openSettingDialog, SettingDialogStore } from '../blocks/settingDialogStore';
import { BindingsSection } from './BindingsSection';
import { ProfileSection } from './ProfileSection';
import { ChangeAddressDialog } from './dialogs/ChangeAddressDialog';
import { ChangePasswordDialog } from './dialogs/ChangePasswordDialog';
import { ChangeUserNameDialog } from './dialogs/ChangeUserNameDialog';
import { DestroyAccountDialog } from './dialogs/DestroyAccountDialog';
import { reloadUser } from './reloadUser';
import './account.css';

/** Queries other pages send here with, and the dialog each opens. */
const DIALOG_QUERIES = { bindEmail: 'ChangeEmail', setPassword: 'ChangePassword' } as const;

/** "My Account" ("/settings/account"): profile, bindings, shares, and their dialogs. */
export default function AccountPage() {
  const { t } = useTranslation('settings/account');
  const user = useQuery(userInfoQuery());

  useEffect(() => {
    SettingDialogStore.getState().closeAll();
    // A binding finished in its pop-up.
    const onBound = () => void reloadUser();
    appEvents.on('BindAccount', onBound);
    // Sent here to add an e-mail address or set a password: the dialog opens and the query
    // leaves the address.
    const query = new URLSearchParams(window.location.search);
    const asked = Object.entries(DIALOG_QUERIES).find(([name]) => query.has(name));
    if (asked) {
      query.delete(asked[0]);
      const rest = query.toString();
      window.history.replaceState(
        window.history.state,
        '',
        `${window.location.pathname}${rest ? `?${rest}` : ''}`,
      );
      openSettingDialog(asked[1]);
    }
    return () => appEvents.off('BindAccount', onBound);
  }, []);

  const data = user.data;
  return (
    <SettingsPage label={t('wdzh我的账户')}>
      {data ? (
        <>
          <ProfileSection user={data} />
          <BindingsSection user={data} />
          <SectionCard title={t('settings/share$wdfx我的分享')}>
            <ShareList />
          </SectionCard>
          <ChangeUserNameDialog name={displayName(data)} />
          <ChangePasswordDialog user={data} />
          <ChangeAddressDialog kind="email" user={data} />
          <ChangeAddressDialog kind="mobile" user={data} />
          <DestroyAccountDialog name={displayName(data)} />
        </>
      ) : user.isError ? (
        <EmptyState
          tone="error"
          text={t('zhxxjzsb账户信息加载失败')}
          action={<Button onClick={() => void user.refetch()}>{t('cs重试')}</Button>}
        />
      ) : (
        <SkeletonRows count={2} variant="row" label={t('wdzh我的账户')} />
      )}
    </SettingsPage>
  );
}
