import { clearSigninAuth } from '../model/persisted';
import { VerificationCodeType } from '../model/records';
import { translate } from '../presentation/i18n/translate';
import { toast } from '../presentation/toast/toast';
import { isMobileNumber, type CaptchaAnswer } from './accountFields';
import {
  FetchSignUpCaptcha,
  ResetPassword,
  SignInAccount,
  SignUpAccount,
  ValidateCaptcha,
} from './account';
import { outcomeOf, requestCode, type Outcome } from './flowOutcome';
import { isSuccess } from './http/envelope';
import { leavePage, storeToken } from './http/session';
import { extensionHandOver, pageURL, redirectTarget } from './pageLinks';

const here = () => window.location.search;

function registeredMessage(account: string): string {
  return isMobileNumber(account)
    ? translate('signup', 'gsjhyzc该手机号已注册')
    : translate('signup', 'gyxybzc该邮箱已被注册');
}

/**
 * After a code or password sign-in of the shared package: keeps the token in the persistent
 * store and hands it to the companion extension when the page was opened by it.
 */
export function saveAuthToken(token: string, search: string = here()): void {
  storeToken(token, true);
  const handOver = extensionHandOver(token, search);
  if (handOver) leavePage(handOver);
}

/**
 * Password sign-in of the workspace's forms: stores the token where `autoLogin` says, drops the
 * kept authorisation query, says so and goes to `redirect_url` or the inbox. Gives the reply.
 */
export async function signIn(
  form: { userName: string; password: string; autoLogin: boolean },
  search: string = here(),
) {
  const reply = await SignInAccount({ ...form, userName: form.userName.trim() });
  const token = reply.data?.data?.token;
  if (!isSuccess(reply) || typeof token !== 'string') return reply;
  storeToken(token, form.autoLogin);
  clearSigninAuth();
  toast.success(translate('signin', 'dlcg登录成功'));
  leavePage(redirectTarget(search, pageURL('/inbox')));
  return reply;
}

/** Sends a sign-up code behind the captcha; a taken address marks the account field. */
export function requestSignUpCode(account: string, captcha: CaptchaAnswer) {
  const value = account.trim();
  return requestCode<'account'>(() => FetchSignUpCaptcha(value, captcha), {
    [-1009]: { field: 'account', message: registeredMessage(value) },
  });
}

/** Registration step 1: checks the sign-up code. */
export async function checkSignUpCode(
  account: string,
  code: string,
): Promise<Outcome<'account' | 'code'>> {
  const value = account.trim();
  const reply = await ValidateCaptcha({
    type: VerificationCodeType.SignUp,
    code: code.trim(),
    account: value,
  });
  return outcomeOf<'account' | 'code'>(reply, {
    [-3003]: { field: 'code', message: translate('signup', 'yzmyw验证码有误') },
    [-1009]: { field: 'account', message: registeredMessage(value) },
  });
}

/**
 * Registration step 2: creates the account. A client authorisation in progress continues on
 * the hand-over page; otherwise the token is kept persistently and the window goes on.
 */
export async function register(
  form: { nickName: string; password: string; code: string; account: string },
  search: string = here(),
) {
  const reply = await SignUpAccount({
    nickName: form.nickName.trim(),
    password: form.password,
    code: form.code.trim(),
    account: form.account.trim(),
  });
  const token = reply.data?.data?.token;
  if (!isSuccess(reply) || typeof token !== 'string') return reply;
  toast.success(translate('signup', 'zccg注册成功'));
  const query = new URLSearchParams(search);
  if (query.get('client_id') && query.get('redirect_uri')) {
    const handOver = encodeURIComponent(encodeURIComponent(`vantu://login?token=${token}`));
    leavePage(pageURL(`/auth-success/${handOver}`));
  } else {
    storeToken(token, true);
    leavePage(redirectTarget(search, pageURL('')));
  }
  return reply;
}

/** Password reset step 1: checks the reset code sent to the e-mail address or mobile number. */
export async function checkResetCode(account: string, code: string): Promise<Outcome<'code'>> {
  const reply = await ValidateCaptcha({
    type: VerificationCodeType.ForgotPassword,
    code: code.trim(),
    account: account.trim(),
  });
  return outcomeOf<'code'>(reply, {
    [-3003]: { field: 'code', message: translate('password_reset', 'yzmyw验证码有误') },
  });
}

/** Password reset step 2: sets the new password and returns to sign-in with the same query. */
export async function resetPasswordWithCode(
  form: { userName: string; code: string; newPassword: string },
  search: string = here(),
) {
  const reply = await ResetPassword({
    userName: form.userName.trim(),
    code: form.code.trim(),
    newPassword: form.newPassword,
  });
  if (!isSuccess(reply)) return reply;
  toast.success(translate('password_reset', 'czcg重置成功'));
  leavePage(pageURL(`/signin${search}`));
  return reply;
}
