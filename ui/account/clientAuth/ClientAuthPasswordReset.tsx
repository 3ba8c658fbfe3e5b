import { Form, Input } from 'antd';
import { useState } from 'react';
import { Link, useLocation } from 'react-router-dom';
import {
  checkResetCode,
  environment,
  FetchPasswordResetCaptcha,
  resetPasswordWithCode,
} from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { toast } from '../../presentation/toast/toast';
import { ClientAuthFrame } from './ClientAuthSignIn';
import { CodeButton } from './CodeButton';
import { isResetAccount } from './classicFormRules';
import { StepSubmit } from './StepSubmit';

/** The classic two-step password reset: the account and its code, then the new password. */
export function ClientAuthPasswordReset() {
  const { t } = useTranslation('password_reset');
  const { t: tc } = useTranslation('common');
  const { search } = useLocation();
  const region = environment.region === 'global' ? 'gb' : 'cn';
  const [step, setStep] = useState<1 | 2>(1);
  const [busy, setBusy] = useState(false);
  const [checked, setChecked] = useState({ userName: '', code: '' });
  const [first] = Form.useForm<{ userName: string; code: string }>();
  const [second] = Form.useForm<{ newPassword: string; passwordConfirm: string }>();

  const sendCode = () => {
    FetchPasswordResetCaptcha(first.getFieldValue('userName').trim()).catch(() =>
      toast.error(tc('wlcwqshzs网络错误请稍后再试')),
    );
    return true;
  };

  const next = async ({ userName, code }: { userName: string; code: string }) => {
    setBusy(true);
    const outcome = await checkResetCode(userName, code).finally(() => setBusy(false));
    if (outcome.ok) {
      setChecked({ userName: userName.trim(), code: code.trim() });
      setStep(2);
    } else if (outcome.field) {
      first.setFields([{ name: 'code', errors: [outcome.message ?? ''] }]);
    }
  };

  const reset = async ({ newPassword }: { newPassword: string }) => {
    setBusy(true);
    await resetPasswordWithCode({ ...checked, newPassword }, search).finally(() => setBusy(false));
  };

  return (
    <ClientAuthFrame>
      {step === 1 ? (
        <>
          <h1>{t('wjmm忘记密码')}</h1>
          <p className="client-auth__client">{t('qsrzcyx请输入注册邮箱')}</p>
          <Form form={first} layout="vertical" requiredMark={false} onFinish={next}>
            <Form.Item
              name="userName"
              label={t('zh账号')}
              rules={[
                { required: true, whitespace: true, message: t('qsrsjhhyx请输入手机号或邮箱') },
                {
                  validator: (_: unknown, value = '') =>
                    !value.trim() || isResetAccount(value, region)
                      ? Promise.resolve()
                      : Promise.reject(new Error(t('sjhhyxcw手机号或邮箱错误'))),
                },
              ]}
            >
              <Input size="large" autoComplete="username" placeholder={t('sjyx手机邮箱')} />
            </Form.Item>
            <Form.Item label={t('sryzm输入验证码')} required>
              <div className="client-auth__code">
                <Form.Item
                  name="code"
                  noStyle
                  rules={[{ required: true, whitespace: true, message: t('sryzm输入验证码') }]}
                >
                  <Input size="large" maxLength={6} aria-label={t('sryzm输入验证码')} />
                </Form.Item>
                <Form.Item shouldUpdate noStyle>
                  {(form) => (
                    <CodeButton
                      disabled={
                        !form.isFieldTouched('userName') ||
                        form.getFieldError('userName').length > 0 ||
                        !form.getFieldValue('userName')
                      }
                      onSend={sendCode}
                    />
                  )}
                </Form.Item>
              </div>
            </Form.Item>
            <StepSubmit fields={['userName', 'code']} loading={busy}>
              {t('xyb下一步')}
            </StepSubmit>
          </Form>
        </>
      ) : (
        <>
          <h1>{t('xmm新密码')}</h1>
          <p className="client-auth__client">{t('jmmjbcz旧密码将被重置')}</p>
          <Form form={second} layout="vertical" requiredMark={false} onFinish={reset}>
            <Form.Item
              name="newPassword"
              label={t('xmm新密码')}
              rules={[{ required: true, message: t('qsrxmm请输入新密码') }]}
            >
              <Input.Password size="large" autoComplete="new-password" />
            </Form.Item>
            <Form.Item
              name="passwordConfirm"
              label={t('zcsrmm再次输入密码')}
              dependencies={['newPassword']}
              rules={[
                { required: true, message: t('qrxmm确认新密码') },
                ({ getFieldValue }) => ({
                  validator: (_: unknown, value = '') =>
                    !value || value === getFieldValue('newPassword')
                      ? Promise.resolve()
                      : Promise.reject(new Error(t('mmbyz密码不一致'))),
                }),
              ]}
            >
              <Input.Password size="large" autoComplete="new-password" />
            </Form.Item>
            <StepSubmit fields={['newPassword', 'passwordConfirm']} loading={busy}>
              {t('czmm重置密码')}
            </StepSubmit>
          </Form>
        </>
      )}
      <p className="client-auth__switch">
        <Link to={`/signin${search}`}>{t('dl登录')}</Link>
      </p>
    </ClientAuthFrame>
  );
}
