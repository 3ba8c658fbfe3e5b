import { Button } from 'antd';
import { useState } from 'react';
import { displayName, type UserInfo } from '../../model/records';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { SectionCard } from '../blocks/SectionCard';
import { openSettingDialog } from '../blocks/settingDialogStore';
import { passwordAction } from './accountRules';

/** The label column: English labels are longer. */
export const labelWidth = (isEn: boolean) => (isEn ? 74 : 50);

/** "My Account": the user name and whether a password is set. */
export function ProfileSection({ user }: { user: UserInfo }) {
  const { t, isEn } = useTranslation('settings/account');
  const [askForEmail, setAskForEmail] = useState(false);
  const action = passwordAction(user);
  const label = { width: labelWidth(isEn) };
  return (
    <SectionCard title={t('wdzh我的账户')}>
      <div className="setting-row account-profile__row">
        <span className="setting-row__label" style={label}>
          {t('yhm用户名')}
        </span>
        <span className="setting-row__value">{displayName(user)}</span>
        <Button onClick={() => openSettingDialog('ChangeUserName')}>{t('bj编辑')}</Button>
      </div>
      <div className="setting-row account-profile__row">
        <span className="setting-row__label" style={label}>
          {t('mm密码')}
        </span>
        <span className="setting-row__value">
          {action === 'reset' ? '••••••••' : t('wsz未设置')}
        </span>
        <Button
          onClick={() =>
            action === 'askForEmail' ? setAskForEmail(true) : openSettingDialog('ChangePassword')
          }
        >
          {t(action === 'reset' ? 'cz重置' : 'sz设置')}
        </Button>
      </div>
      <ConfirmDialog
        open={askForEmail}
        notice
        title={t('qxbdyx请先绑定邮箱')}
        confirmText={t('qr确认')}
        onConfirm={() => true}
        onCancel={() => setAskForEmail(false)}
      >
        {t('bdyxhsjhhkszmm绑定邮箱或手机号后可设置密码')}
      </ConfirmDialog>
    </SectionCard>
  );
}
