import { Button, Form, Input } from 'antd';
import { useEffect, useState } from 'react';
import { CodeButton } from '../../../account/clientAuth/CodeButton';
import {
  changeAddress,
  checkIdentityCode,
  isPasswordSet,
  requestChangeCode,
} from '../../../client';
import type { UserInfo } from '../../../model/records';
import { useTranslation } from '../../../presentation/i18n/useTranslation';
import { SettingDialog } from '../../blocks/SettingDialog';
import { openSettingDialog, SettingDialogStore } from '../../blocks/settingDialogStore';
import {
  ADDRESS_FIELDS,
  checkAddress,
  checkCode,
  CODE_LENGTH,
  firstAddressStep,
  type AddressKind,
} from '../accountRules';
import { reloadUser } from '../reloadUser';

const DIALOG = { email: 'ChangeEmail', mobile: 'ChangeMobile' } as const;

/**
 * Changing the e-mail address or the mobile number: a code to the current one proves the
 * account holds it (skipped when there is none), then a code to the new one replaces it. An
 * account without a password is offered to set one, as it can now receive reset codes.
 */
export function ChangeAddressDialog({ kind, user }: { kind: AddressKind; user: UserInfo }) {
  const { t, tc } = useTranslation('settings/account');
  const fields = ADDRESS_FIELDS[kind];
  const dialogKey = DIALOG[kind];
  const open = SettingDialogStore((store) => store.active[dialogKey]);
  const loading = SettingDialogStore((store) => store.confirmLoading);
  const [step, setStep] = useState<1 | 2>(1);
  const [hint, setHint] = useState(false);
  // The current address and its code, once proven; step 2 sends them with the new pair.
  const [proven, setProven] = useState<{ value: string; code: string }>();
  const [form] = Form.useForm();
  const dialogs = SettingDialogStore.getState;
  const address = step === 1 ? fields.old : fields.fresh;
  const codeName = step === 1 ? 'oldCode' : 'newCode';

  useEffect(() => {
    if (!open) return;
    setStep(firstAddressStep(user, kind));
    setHint(false);
    setProven(undefined);
    // Only a fresh opening decides the step; the user information changes under it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);

  const sendCode = () => {
    const value: string = form.getFieldValue(address.name) ?? '';
    void requestChangeCode(kind, value, step === 1).then((outcome) => {
      if (outcome.ok) setHint(true);
      else if (outcome.field) {
        form.setFields([{ name: address.name, errors: [outcome.message ?? ''] }]);
      }
    });
    return true;
  };

  const proveCurrent = async (values: Record<string, string>) => {
    const outcome = await checkIdentityCode(values[fields.old.name], values.oldCode);
    if (!outcome.ok) {
      if (outcome.field) form.setFields([{ name: 'oldCode', errors: [outcome.message ?? ''] }]);
      return;
    }
    if (kind === 'mobile' && !isPasswordSet(user)) openSettingDialog('ChangePassword');
    setProven({ value: values[fields.old.name], code: values.oldCode });
    setHint(false);
    setStep(2);
  };

  const replace = async (values: Record<string, string>) => {
    const outcome = await changeAddress(kind, {
      oldValue: proven?.value,
      oldCode: proven?.code,
      newValue: values[fields.fresh.name],
      newCode: values.newCode,
    });
    if (!outcome.ok) {
      const name = outcome.field === 'newValue' ? fields.fresh.name : outcome.field;
      if (name) form.setFields([{ name, errors: [outcome.message ?? ''] }]);
      return;
    }
    dialogs().setInActive(dialogKey);
    await reloadUser();
    if (!isPasswordSet(user)) openSettingDialog('ChangePassword');
  };

  const confirm = async () => {
    const values = form.getFieldsValue() as Record<string, string>;
    dialogs().setConfirmLoading(true);
    try {
      await (step === 1 ? proveCurrent(values) : replace(values));
    } catch {
      // A failed request only stops the spinner; the request client has said why.
    } finally {
      dialogs().setConfirmLoading(false);
    }
  };

  const close = () => dialogs().setInActive(dialogKey);
  const footer = (
    <div className="setting-dialog__footer">
      <Button onClick={close}>{tc('qx取消')}</Button>
      <Button type="primary" loading={loading} disabled={loading} onClick={() => form.submit()}>
        {t(step === 1 ? 'xyb下一步' : 'wc完成')}
      </Button>
    </div>
  );

  return (
    <SettingDialog dialogKey={dialogKey} title={t(fields.titles[step - 1])} footer={footer}>
      <Form
        form={form}
        layout="vertical"
        requiredMark={false}
        preserve={false}
        onFinish={() => void confirm()}
      >
        <Form.Item
          key={address.name}
          name={address.name}
          label={t(address.label)}
          rules={[
            {
              validator: (_, value = '') => {
                const error = checkAddress(kind, step, value);
                return error ? Promise.reject(new Error(t(error))) : Promise.resolve();
              },
            },
          ]}
        >
          <Input size="large" placeholder={t(address.placeholder)} autoFocus />
        </Form.Item>
        <Form.Item
          label={t('yzm验证码')}
          extra={hint ? t('qcksdyzm请查看收到的验证码') : undefined}
          required
        >
          <div className="account-code">
            <Form.Item
              key={codeName}
              name={codeName}
              noStyle
              rules={[
                {
                  validator: (_, value = '') => {
                    const error = checkCode(value);
                    return error
                      ? Promise.reject(new Error(t(error, { length: CODE_LENGTH })))
                      : Promise.resolve();
                  },
                },
              ]}
            >
              <Input
                size="large"
                maxLength={CODE_LENGTH}
                placeholder={t('sryzm输入验证码')}
                aria-label={t('yzm验证码')}
              />
            </Form.Item>
            <Form.Item shouldUpdate noStyle>
              {() => (
                <CodeButton
                  key={step}
                  disabled={
                    !form.isFieldTouched(address.name) ||
                    checkAddress(kind, step, form.getFieldValue(address.name) ?? '') !== undefined
                  }
                  onSend={sendCode}
                  caption={({ sent, counting, seconds }) =>
                    counting
                      ? t('mhcs秒后重试', { seconds })
                      : t(sent ? 'cxfs重新发送' : 'fsyzm发送验证码')
                  }
                />
              )}
            </Form.Item>
          </div>
        </Form.Item>
        <button type="submit" hidden />
      </Form>
    </SettingDialog>
  );
}
