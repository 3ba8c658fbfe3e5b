import { Navigate, useLocation } from 'react-router-dom';
import { environment, leavePage, readToken } from '../../client';
import { readSigninAuth } from '../../model/keys';
import { WindowTitleBar } from '../../shell/layout/WindowTitleBar';
import { desktopBridge } from '../../shell/desktopBridge';
import { ClientAuthPasswordReset } from '../clientAuth/ClientAuthPasswordReset';
import { ClientAuthSignIn } from '../clientAuth/ClientAuthSignIn';
import { ClientAuthSignUp } from '../clientAuth/ClientAuthSignUp';
import { AuthPage } from '../signin/AuthPage';
import { LocalLibraryEntry } from './LocalLibraryEntry';
import { openProviderPopup } from './providerPopup';
import { decideSignIn } from './signInDecision';
import './SignInRoute.css';

const openHomePage = () => {
  desktopBridge.open(`https://${environment.serviceDomain}`).catch(() => {});
};

/** "/signin", "/signup" and "/password_reset" in the desktop window. */
export default function SignInRoute() {
  const { pathname, search } = useLocation();
  const decision = decideSignIn(pathname, search, readToken(), readSigninAuth() !== null);

  if (decision.kind === 'home') return <Navigate to="/" replace />;
  if (decision.kind === 'leave') {
    leavePage(decision.to);
    return null;
  }
  if (decision.kind === 'clientAuth') {
    if (decision.form === 'signup') return <ClientAuthSignUp />;
    if (decision.form === 'password_reset') return <ClientAuthPasswordReset />;
    return <ClientAuthSignIn />;
  }
  return (
    <div className="sign-in-route">
      <WindowTitleBar />
      <div className="sign-in-route__body">
        <AuthPage
          type={decision.type}
          region={environment.region === 'global' ? 'gb' : 'cn'}
          redirectTo="/"
          onClickLogo={openHomePage}
          onAuth={(provider) => openProviderPopup(provider, search)}
        />
        <LocalLibraryEntry />
      </div>
    </div>
  );
}
