import { Button, Checkbox, Form, Input, Spin, type InputRef } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { Link, useLocation } from 'react-router-dom';
import {
  checkClientRequest,
  clientRequestOf,
  isSuccess,
  leavePage,
  environment,
  readToken,
  redirectTarget,
  signIn,
  signInForClient,
  type ClientRequestCheck,
} from '../../client';
import { clearSigninAuth } from '../../model/persisted';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { toast } from '../../presentation/toast/toast';
import { WindowTitleBar } from '../../shell/layout/WindowTitleBar';
import { Logo } from '../signin/AuthPage';
import type { AuthProviderWord } from '../signin/authTypes';
import { openProviderPopup } from '../signInRoute/providerPopup';
import { ClientTermsLine, termsAccepted } from './ClientTermsLine';
import '../signInRoute/SignInRoute.css';
import './clientAuth.css';

interface Fields {
  userName: string;
  password: string;
}

/** Provider sign-in (outside another application's request, whose consent is the password). */
const PROVIDERS: Record<'cn' | 'gb', Array<[AuthProviderWord, string]>> = {
  cn: [
    ['apple', 'Apple'],
    ['wechat', 'WeChat'],
    ['weibo', 'Weibo'],
  ],
  gb: [
    ['apple', 'Apple'],
    ['google', 'Google'],
  ],
};

/** The refusals that name the part of the request that is wrong. */
const REFUSED_PART: Record<number, string> = { [-2000]: 'client_id', [-2001]: 'redirect_uri' };

/**
 * The classic password form for another application's authorisation request (and, without a
 * return address, for a plain sign-in): the request is checked first, and a browser that
 * already let the application in is handed over without the form.
 */
export function ClientAuthSignIn() {
  const { t } = useTranslation('signin');
  const { search } = useLocation();
  const clientMode = clientRequestOf(search) !== null;
  const [check, setCheck] = useState<ClientRequestCheck | 'pending'>('pending');
  const [remember, setRemember] = useState(true);
  const [terms, setTerms] = useState(false);
  const [busy, setBusy] = useState(false);
  const [form] = Form.useForm<Fields>();
  const passwordField = useRef<InputRef>(null);

  useEffect(() => {
    if (!clientMode) {
      clearSigninAuth();
      const token = readToken();
      if (token) leavePage(redirectTarget(search, '/'));
      return;
    }
    let current = true;
    checkClientRequest(search).then(
      (result) => current && setCheck(result),
      () => current && setCheck({ kind: 'refused', code: 0 }),
    );
    return () => {
      current = false;
    };
  }, [clientMode, search]);

  if (clientMode && check !== 'pending' && check.kind === 'refused') {
    const part = REFUSED_PART[check.code];
    return (
      <ClientAuthFrame>
        {part && (
          <p role="alert" className="client-auth__refused">
            {t('wx无效')}
            {part}
            {t('jh句号')}
          </p>
        )}
      </ClientAuthFrame>
    );
  }
  const loading = new URLSearchParams(search).has('loading');
  if (clientMode && (check === 'pending' || check.kind === 'handedOver' || loading)) {
    return (
      <ClientAuthFrame>
        <Spin size="large" />
      </ClientAuthFrame>
    );
  }

  const submit = async ({ userName, password }: Fields) => {
    if (!termsAccepted(terms, t)) return;
    setBusy(true);
    try {
      const reply = clientMode
        ? await signInForClient({ userName, password }, search)
        : await signIn({ userName, password, autoLogin: remember }, search);
      // A hand-over leaves the page; anything else that is not a success was shown by the
      // request client's error toast.
      if (!clientMode || !isSuccess(reply) || typeof reply.data !== 'string') setBusy(false);
    } catch {
      setBusy(false);
    }
  };

  const clientName = check !== 'pending' && check.kind === 'passed' ? check.clientName : '';
  return (
    <ClientAuthFrame>
      <h1>{t('hyhl欢迎回来')}</h1>
      {clientName && (
        <p className="client-auth__client">{t('sqyy授权应用', { name: clientName })}</p>
      )}
      <Form form={form} layout="vertical" requiredMark={false} onFinish={submit}>
        <Form.Item
          name="userName"
          label={t('yx邮箱')}
          rules={[{ required: true, whitespace: true, message: t('qsryx请输入邮箱') }]}
        >
          <Input
            size="large"
            autoComplete="username"
            placeholder={t('yx邮箱')}
            onPressEnter={(event) => {
              if (!form.getFieldValue('password')) {
                event.preventDefault();
                passwordField.current?.focus();
              }
            }}
          />
        </Form.Item>
        <Form.Item
          name="password"
          label={t('srmm输入密码')}
          rules={[{ required: true, message: t('qsrmm请输入密码') }]}
        >
          <Input.Password
            ref={passwordField}
            size="large"
            autoComplete="current-password"
            placeholder={t('srmm输入密码')}
          />
        </Form.Item>
        <div className="client-auth__row">
          {!clientMode && (
            <Checkbox
              checked={remember}
              onChange={(event) => {
                setRemember(event.target.checked);
                if (!event.target.checked) {
                  toast.info(t('rgnzsylqkz如果您在使用浏览器扩展'), { duration: 3 });
                }
              }}
            >
              {t('jzw记住我')}
            </Checkbox>
          )}
          <Link to={`/password_reset${search}`}>{t('wjmm忘记密码')}</Link>
        </div>
        <Button type="primary" size="large" block htmlType="submit" loading={busy}>
          {t('dl登录')}
        </Button>
      </Form>
      {!clientMode && (
        <div className="client-auth__providers">
          <span>{t('qtdlfs其他登录方式')}</span>
          {PROVIDERS[environment.region === 'global' ? 'gb' : 'cn'].map(([provider, label]) => (
            <Button
              key={provider}
              onClick={() => termsAccepted(terms, t) && openProviderPopup(provider, search)}
            >
              {label}
            </Button>
          ))}
        </div>
      )}
      <p className="client-auth__switch">
        {t('hbshy还不是会员')} <Link to={`/signup${search}`}>{t('zc注册')}</Link>
      </p>
      <ClientTermsLine checked={terms} onChange={setTerms} />
    </ClientAuthFrame>
  );
}

/** The page around every classic form: the window's title bar, the logo over a centred card. */
export function ClientAuthFrame({ children }: { children: React.ReactNode }) {
  return (
    <div className="sign-in-route">
      <WindowTitleBar />
      <main className="client-auth">
        <div className="client-auth__card">
          <Logo />
          {children}
        </div>
      </main>
    </div>
  );
}
