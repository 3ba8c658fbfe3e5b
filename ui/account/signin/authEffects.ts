import {
  handleSharedError,
  replacePage,
  providerLoginURL,
  saveAuthToken,
  signInState,
  user,
} from '../../client';
import { chooseLanguage } from '../../presentation/i18n/language';
import { isMobileNumber } from './accountRules';
import { askCaptcha } from './captcha';
import { VantuAuthError, type AuthContext, type AuthProviderWord } from './authTypes';

/*
 * The side effects of the sign-in machine: service calls (through the shared package's user
 * endpoints), the captcha, navigation and the error toasts.
 */

/** The page language: the run-time choice, else the region's. */
export function initLang(): void {
  chooseLanguage();
}

/** Raises one of the page's own codes through the shared error handler. */
export function raise(code: number): void {
  handleSharedError({ code });
}

const swallow = () => {
  // The shared error handler has already told the user.
};

/** Sends a sign-in code; a mobile number first passes the captcha. */
export function requestEmailCode(account: string): void {
  if (!isMobileNumber(account)) {
    user.getVerificationCode(account).catch(swallow);
    return;
  }
  askCaptcha(({ ticket, randstr }) => {
    user.getVerificationCode(account, { ticket, randstr }).catch(swallow);
  });
}

/** Sends a reset code and reports the outcome back to the machine. */
export function requestForgotPasswordCode(
  account: string,
  report: (outcome: 'submit.email.success' | 'submit.email.error') => void,
): void {
  user.getForgetPasswordCode(account).then(
    () => report('submit.email.success'),
    () => report('submit.email.error'),
  );
}

/**
 * Provider sign-in: handed to `onAuth` when the page has one (the desktop's pop-up), otherwise
 * the page goes to the provider's service page itself.
 */
export function authThirdPartyAccount(context: AuthContext, provider: AuthProviderWord): void {
  if (context.onAuth) {
    context.onAuth(provider);
    return;
  }
  const client = new URLSearchParams(window.location.search).get('client');
  const back = decodeURIComponent(context.redirectTo || `${window.location.origin}`);
  replacePage(providerLoginURL(provider, signInState(back, client)));
}

export { saveAuthToken };

/** After sign-in: the page is replaced by `redirectTo`, or the root. */
export function goTo(redirectTo: string): void {
  replacePage(redirectTo || '/');
}

/** The reset actor's local checks, then the service call. */
export async function resetPassword(input: {
  username: string;
  code: string;
  password: string;
  repeatPassword: string;
}): Promise<void> {
  if (input.password.length < 8 || input.repeatPassword.length < 8) {
    raise(VantuAuthError.PasswordTooShort);
    throw new Error('password too short');
  }
  if (input.password !== input.repeatPassword) {
    raise(VantuAuthError.PasswordNotMatch);
    throw new Error('passwords not match');
  }
  await user.resetPassword(input.username, input.password, input.code);
}
