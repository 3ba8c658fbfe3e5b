import { Form, Input } from 'antd';
import { isSuccess, UpdateNickName } from '../../../client';
import { useTranslation } from '../../../presentation/i18n/useTranslation';
import { SettingDialog } from '../../blocks/SettingDialog';
import { SettingDialogStore } from '../../blocks/settingDialogStore';
import { reloadUser } from '../reloadUser';

/** "Edit user name": one field prefilled with the display name; a blank one is not sent. */
export function ChangeUserNameDialog({ name }: { name: string }) {
  const { t } = useTranslation('settings/account');
  const [form] = Form.useForm<{ nickName: string }>();
  const dialogs = SettingDialogStore.getState;

  const save = async ({ nickName }: { nickName?: string }) => {
    const value = (nickName ?? '').trim();
    if (!value) return;
    dialogs().setConfirmLoading(true);
    try {
      if (isSuccess(await UpdateNickName(value))) {
        await reloadUser();
        dialogs().setInActive('ChangeUserName');
      }
    } finally {
      dialogs().setConfirmLoading(false);
    }
  };

  return (
    <SettingDialog
      dialogKey="ChangeUserName"
      title={t('bjyhm编辑用户名')}
      onConfirm={() => form.submit()}
    >
      <Form form={form} preserve={false} initialValues={{ nickName: name }} onFinish={save}>
        <Form.Item name="nickName" noStyle>
          <Input size="large" maxLength={30} autoFocus aria-label={t('yhm用户名')} />
        </Form.Item>
      </Form>
    </SettingDialog>
  );
}
