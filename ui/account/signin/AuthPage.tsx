import { useEffect } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { useAuth } from './authActor';
import type { AuthProviderWord, AuthRegion, SignPageType } from './authTypes';
import { loadCaptcha } from './captcha';
import { CodeView } from './CodeView';
import { EntryView } from './EntryView';
import { ForgotPasswordView } from './ForgotPasswordView';
import { NewPasswordView } from './NewPasswordView';
import { PasswordView } from './PasswordView';
import './AuthPage.css';

export interface AuthPageProps {
  className?: string;
  region?: AuthRegion;
  redirectTo?: string;
  type?: SignPageType;
  onAuth?: (provider: AuthProviderWord) => void;
  onClickLogo?: () => void;
}

/** The Vantu mark and name; the classic client-authorisation forms show it too. */
export function Logo({ onClick }: { onClick?: () => void }) {
  const { t } = useTranslation('auth');
  return (
    <a
      className="auth-page__logo"
      href="/"
      aria-label={t('hy回到首页')}
      onClick={(event) => {
        if (!onClick) return;
        event.preventDefault();
        onClick();
      }}
    >
      <svg viewBox="0 0 32 32" width="32" height="32" aria-hidden="true">
        <rect width="32" height="32" rx="8" fill="var(--color-theme)" />
        <path
          d="M9 10l7 13 7-13"
          stroke="#fff"
          strokeWidth="3"
          fill="none"
          strokeLinejoin="round"
        />
      </svg>
      <span>Vantu</span>
    </a>
  );
}

/** The sign-in page: one view at a time, as the sign-in machine walks the flow. */
export function AuthPage({
  className,
  region = 'cn',
  redirectTo = '',
  type = 'sign_in',
  onAuth,
  onClickLogo,
}: AuthPageProps) {
  const auth = useAuth({ signPageType: type, region, redirectTo, onAuth });
  const { snapshot } = auth;

  useEffect(() => {
    // The captcha is only needed for mobile numbers; a failed load is handled when it is asked.
    loadCaptcha().catch(() => {});
  }, []);

  let view;
  if (
    snapshot.matches({ signin: 'inputEmailCode' }) ||
    snapshot.matches({ signin: 'inputForgotPasswordCode' })
  ) {
    view = <CodeView auth={auth} />;
  } else if (snapshot.matches({ signin: 'inputPassword' })) {
    view = <PasswordView auth={auth} />;
  } else if (snapshot.matches({ signin: 'forgotPassword' })) {
    view = <ForgotPasswordView auth={auth} />;
  } else if (snapshot.matches({ signin: 'newPassword' })) {
    view = <NewPasswordView auth={auth} />;
  } else {
    view = <EntryView auth={auth} />;
  }

  return (
    <main className={['auth-page', className].filter(Boolean).join(' ')}>
      <Logo onClick={onClickLogo} />
      <div className="auth-page__column">{view}</div>
    </main>
  );
}
