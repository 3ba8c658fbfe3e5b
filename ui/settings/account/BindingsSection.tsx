import { Button } from 'antd';
import { useState } from 'react';
import {
  bindingState,
  environment,
  providerLoginURL,
  unbindProvider,
  type AuthProvider,
} from '../../client';
import type { UserInfo } from '../../model/records';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { desktopBridge } from '../../shell/desktopBridge';
import { Icon } from '../../shell/icons/Icon';
import { SignOutConfirm } from '../../shell/navbar/SignOutConfirm';
import { SectionCard } from '../blocks/SectionCard';
import { openSettingDialog } from '../blocks/settingDialogStore';
import { bindingAction, bindingRows, type BindingRow } from './accountRules';
import { UnbindNoticeDialog } from './dialogs/UnbindNoticeDialog';
import { reloadUser } from './reloadUser';

/** Starts binding a provider: the service's page in a pop-up that reports back when done. */
function connect(provider: AuthProvider) {
  const state = bindingState();
  if (environment.target === 'desktop') desktopBridge.openThirdPartyAuth(provider, state);
  else window.location.assign(providerLoginURL(provider, state));
}

/**
 * "Connect Accounts": the e-mail address, mobile number and providers of the account, each
 * changed, added, connected or disconnected; then signing out and deleting the account.
 */
export function BindingsSection({ user }: { user: UserInfo }) {
  const { t, isEn } = useTranslation('settings/account');
  const [unbinding, setUnbinding] = useState<AuthProvider>();
  const [refused, setRefused] = useState(false);
  const [signingOut, setSigningOut] = useState(false);

  const unbind = async (provider: AuthProvider) => {
    setUnbinding(provider);
    try {
      if (await unbindProvider(provider)) await reloadUser();
      else setRefused(true);
    } catch {
      // A transport failure has been reported by the request client.
    } finally {
      setUnbinding(undefined);
    }
  };

  const act = (row: BindingRow) => {
    if (row.provider) {
      if (unbinding === row.provider) return;
      if (row.value) openSettingDialog('UnbindNotice', row.provider);
      else connect(row.provider);
    } else {
      openSettingDialog(row.kind === 'email' ? 'ChangeEmail' : 'ChangeMobile');
    }
  };

  return (
    <SectionCard title={t('glzh关联账号')} subtitle={t('glqtzhxckyyqdl关联其他账号下次可用其登录')}>
      <ul className="account-bindings" aria-label={t('glzh关联账号')}>
        {bindingRows(user, environment.region).map((row) => {
          const action = bindingAction(row, isEn);
          const label = t(row.label);
          return (
            <li key={row.kind} className="setting-row account-bindings__row">
              <Icon
                name={row.icon}
                size={32}
                className={`account-bindings__icon account-bindings__icon--${row.value ? row.kind : 'unbound'}`}
              />
              <span className="account-bindings__label">{label}</span>
              <span className="setting-row__value account-bindings__value">{row.value}</span>
              <Button
                type={action.primary ? 'primary' : 'default'}
                style={{ width: isEn ? 95 : 80 }}
                loading={row.provider !== undefined && unbinding === row.provider}
                aria-label={action.text.includes(label) ? action.text : `${action.text} ${label}`}
                onClick={() => act(row)}
              >
                {action.text}
              </Button>
            </li>
          );
        })}
      </ul>
      <div className="account-bindings__end">
        <Button onClick={() => setSigningOut(true)}>{t('tcdl退出登录')}</Button>
        <Button danger type="text" onClick={() => openSettingDialog('DestroyAccount')}>
          {t('zxzh注销账号')}
        </Button>
      </div>
      <UnbindNoticeDialog onUnbind={(provider) => void unbind(provider)} />
      <ConfirmDialog
        open={refused}
        notice
        title={t('jbsb解绑失败')}
        onConfirm={() => true}
        onCancel={() => setRefused(false)}
      >
        <p>{t('qxbdxzhzjb请先绑定新账号再解绑')}</p>
        <p>{t('qxbdqtzh请先绑定其他账号')}</p>
      </ConfirmDialog>
      <SignOutConfirm open={signingOut} onClose={() => setSigningOut(false)} />
    </SectionCard>
  );
}
