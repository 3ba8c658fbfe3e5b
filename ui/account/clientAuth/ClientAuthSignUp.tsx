import { Form, Input, Tabs } from 'antd';
import { useState } from 'react';
import { Link, useLocation } from 'react-router-dom';
import { checkSignUpCode, environment, register, requestSignUpCode } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { askCaptcha } from '../signin/captcha';
import { isEmailAddress } from '../signin/accountRules';
import { ClientAuthFrame } from './ClientAuthSignIn';
import { ClientTermsLine, termsAccepted } from './ClientTermsLine';
import { CodeButton } from './CodeButton';
import { isMobile } from './classicFormRules';
import { StepSubmit } from './StepSubmit';

type Kind = 'email' | 'mobile';

/** The classic two-step sign-up: the account and its code, then the name and password. */
export function ClientAuthSignUp() {
  const { t } = useTranslation('signup');
  const { t: ts } = useTranslation('signin');
  const { search } = useLocation();
  const phoneOffered = environment.region !== 'global';
  const [kind, setKind] = useState<Kind>(
    phoneOffered && new URLSearchParams(search).get('type') === '2' ? 'mobile' : 'email',
  );
  const [step, setStep] = useState<1 | 2>(1);
  const [busy, setBusy] = useState(false);
  const [terms, setTerms] = useState(false);
  const [first] = Form.useForm<{ email?: string; mobile?: string; code: string }>();
  const [second] = Form.useForm<{ nickName: string; password: string; passwordConfirm: string }>();
  const [account, setAccount] = useState({ value: '', code: '' });
  const accept = () => termsAccepted(terms, ts);

  const sendCode = () => {
    const value = (first.getFieldValue(kind) ?? '').trim();
    askCaptcha(async ({ ticket, randstr }) => {
      const outcome = await requestSignUpCode(value, { ticket, randstr });
      if (!outcome.ok && outcome.field)
        first.setFields([{ name: kind, errors: [outcome.message ?? ''] }]);
    });
    return true;
  };

  const next = async (fields: { email?: string; mobile?: string; code: string }) => {
    if (!accept()) return;
    const value = (fields[kind] ?? '').trim();
    setBusy(true);
    const outcome = await checkSignUpCode(value, fields.code).finally(() => setBusy(false));
    if (outcome.ok) {
      setAccount({ value, code: fields.code.trim() });
      setStep(2);
    } else if (outcome.field) {
      first.setFields([
        { name: outcome.field === 'code' ? 'code' : kind, errors: [outcome.message ?? ''] },
      ]);
    }
  };

  const signUp = async (fields: { nickName: string; password: string }) => {
    if (!accept()) return;
    setBusy(true);
    await register(
      {
        nickName: fields.nickName,
        password: fields.password,
        code: account.code,
        account: account.value,
      },
      search,
    ).finally(() => setBusy(false));
  };

  const accountRules =
    kind === 'email'
      ? [
          { required: true, whitespace: true, message: t('qsryxdz请输入邮箱地址') },
          {
            validator: (_: unknown, value = '') =>
              !value.trim() || isEmailAddress(value.trim())
                ? Promise.resolve()
                : Promise.reject(new Error(t('yxdzbzq邮箱地址不正确'))),
          },
        ]
      : [
          { required: true, whitespace: true, message: t('qsrsjh请输入手机号') },
          {
            validator: (_: unknown, value = '') =>
              !value.trim() || isMobile(value)
                ? Promise.resolve()
                : Promise.reject(new Error(t('sjhbzq手机号不正确'))),
          },
        ];

  return (
    <ClientAuthFrame>
      <Tabs
        activeKey={kind === 'email' ? '1' : '2'}
        onChange={(key) => !busy && step === 1 && setKind(key === '2' ? 'mobile' : 'email')}
        items={[
          { key: '1', label: t('yxzc邮箱注册') },
          ...(phoneOffered ? [{ key: '2', label: t('sjzc手机注册') }] : []),
        ].map((item) => ({ ...item, disabled: busy || step === 2 }))}
      />
      {step === 1 ? (
        <Form key={kind} form={first} layout="vertical" requiredMark={false} onFinish={next}>
          <Form.Item name={kind} rules={accountRules}>
            <Input
              size="large"
              aria-label={kind === 'email' ? t('sryxdz输入邮箱地址') : t('srsjh输入手机号')}
              placeholder={kind === 'email' ? t('sryxdz输入邮箱地址') : t('srsjh输入手机号')}
            />
          </Form.Item>
          <Form.Item label={t('yzm验证码')} required>
            <div className="client-auth__code">
              <Form.Item
                name="code"
                noStyle
                rules={[
                  { required: true, whitespace: true, message: t('sryzm输入验证码') },
                  {
                    validator: (_: unknown, value = '') =>
                      !value.trim() || value.trim().length === 4
                        ? Promise.resolve()
                        : Promise.reject(new Error(t('yzmyw验证码有误'))),
                  },
                ]}
              >
                <Input
                  size="large"
                  maxLength={6}
                  aria-label={t('yzm验证码')}
                  placeholder={t('sryzmzw输入验证码占位')}
                />
              </Form.Item>
              <Form.Item shouldUpdate noStyle>
                {(form) => (
                  <CodeButton
                    disabled={
                      !form.isFieldTouched(kind) ||
                      form.getFieldError(kind).length > 0 ||
                      !form.getFieldValue(kind)
                    }
                    onSend={sendCode}
                  />
                )}
              </Form.Item>
            </div>
          </Form.Item>
          <StepSubmit fields={[kind, 'code']} loading={busy}>
            {t('xyb下一步')}
          </StepSubmit>
        </Form>
      ) : (
        <Form form={second} layout="vertical" requiredMark={false} onFinish={signUp}>
          <Form.Item
            name="nickName"
            label={t('yhm用户名')}
            rules={[{ required: true, whitespace: true, message: t('qsryhm请输入用户名') }]}
          >
            <Input size="large" placeholder={t('sryhm输入用户名')} />
          </Form.Item>
          <Form.Item
            name="password"
            label={t('szmm设置密码')}
            rules={[{ required: true, message: t('qsrmm请输入密码') }]}
          >
            <Input.Password
              size="large"
              autoComplete="new-password"
              placeholder={t('srmm输入密码')}
            />
          </Form.Item>
          <Form.Item
            name="passwordConfirm"
            label={t('zcsrmm再次输入密码')}
            dependencies={['password']}
            rules={[
              { required: true, message: t('qsrxtmm请输入相同密码') },
              ({ getFieldValue }) => ({
                validator: (_: unknown, value = '') =>
                  !value || value === getFieldValue('password')
                    ? Promise.resolve()
                    : Promise.reject(new Error(t('mmbyz密码不一致'))),
              }),
            ]}
          >
            <Input.Password
              size="large"
              autoComplete="new-password"
              placeholder={t('srmm输入密码')}
            />
          </Form.Item>
          <StepSubmit fields={['nickName', 'password', 'passwordConfirm']} loading={busy}>
            {t('zc注册')}
          </StepSubmit>
        </Form>
      )}
      <p className="client-auth__switch">
        {t('yyzh已有账号')} <Link to={`/signin${search}`}>{t('dl登录')}</Link>
      </p>
      <ClientTermsLine checked={terms} onChange={setTerms} />
    </ClientAuthFrame>
  );
}
