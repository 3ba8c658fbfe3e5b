import { Form, Input } from 'antd';
import { changePassword, isPasswordSet } from '../../../client';
import type { UserInfo } from '../../../model/records';
import { useTranslation } from '../../../presentation/i18n/useTranslation';
import { SettingDialog } from '../../blocks/SettingDialog';
import { SettingDialogStore } from '../../blocks/settingDialogStore';
import { checkPasswordForm } from '../accountRules';
import { reloadUser } from '../reloadUser';

type PasswordForm = { oldPassword: string; password: string; passwordConfirm: string };

/**
 * "Change Password" with the current one, or "Set" a first one. A change ends every session,
 * so it continues on the sign-in page; a wrong current password marks its field.
 */
export function ChangePasswordDialog({ user }: { user: UserInfo }) {
  const { t } = useTranslation('settings/account');
  const [form] = Form.useForm<PasswordForm>();
  const passwordSet = isPasswordSet(user);
  const dialogs = SettingDialogStore.getState;

  // Each field shows the message the form's checks give it.
  const rule = (field: keyof PasswordForm) => ({
    validator: () => {
      const values: Partial<PasswordForm> = form.getFieldsValue();
      const error = checkPasswordForm({
        passwordSet,
        oldPassword: values.oldPassword ?? '',
        password: values.password ?? '',
        passwordConfirm: values.passwordConfirm ?? '',
      })[field];
      return error ? Promise.reject(new Error(t(error))) : Promise.resolve();
    },
  });

  const save = async ({ oldPassword = '', password }: PasswordForm) => {
    dialogs().setConfirmLoading(true);
    try {
      const outcome = await changePassword({ passwordSet, oldPassword, password });
      if (outcome.ok) {
        dialogs().setInActive('ChangePassword');
        if (!passwordSet) void reloadUser();
        return;
      }
      if (outcome.field) form.setFields([{ name: outcome.field, errors: [outcome.message ?? ''] }]);
    } catch {
      // The request client has reported it; the dialog keeps its input.
    }
    setTimeout(() => dialogs().setConfirmLoading(false), 1000);
  };

  const field = (name: keyof PasswordForm, label: string, placeholder: string) => (
    <Form.Item
      name={name}
      label={t(label)}
      rules={[rule(name)]}
      dependencies={name === 'passwordConfirm' ? ['password'] : undefined}
    >
      <Input.Password
        size="large"
        placeholder={t(placeholder)}
        autoComplete={name === 'oldPassword' ? 'current-password' : 'new-password'}
      />
    </Form.Item>
  );

  return (
    <SettingDialog
      dialogKey="ChangePassword"
      title={t(passwordSet ? 'xgmm修改密码' : 'sz设置')}
      onConfirm={() => form.submit()}
    >
      <Form form={form} layout="vertical" requiredMark={false} preserve={false} onFinish={save}>
        {passwordSet && field('oldPassword', 'dqmm当前密码', 'srdqmm输入当前密码')}
        {field('password', 'xmm新密码', 'srxmm输入新密码')}
        {field('passwordConfirm', 'qrxmm确认新密码', 'zcsrxmm再次输入新密码')}
        {/* Enter in a field submits the form. */}
        <button type="submit" hidden />
      </Form>
    </SettingDialog>
  );
}
