import type { UserInfo, VerificationCodeType } from '../model/records';
import { accountField, digestPassword, type CaptchaAnswer } from './accountFields';
import { environment } from './environment';
import { apiClient, streamClient } from './http/apiClient';

// The two client-authorisation routes live under "/c" on the service's origin, not the API base.
// (In the web app that is the page's own origin; the desktop page's origin serves no routes.)
const oauthBase = () => `${environment.serviceOrigin}/c`;

/** Password sign-in of the workspace's forms; the reply's `data.token` is the session. */
export function SignInAccount(form: { userName: string; password: string; autoLogin: boolean }) {
  return apiClient.post<{ token: string }>('/login', {
    userName: form.userName,
    password: digestPassword(form.password),
    autoLogin: form.autoLogin,
  });
}

/** Creates an account; this older route takes the password as typed. */
export function SignUpAccount(form: {
  nickName: string;
  password: string;
  code: string;
  account: string;
}) {
  return apiClient.post<{ token: string }>('/v2/register', {
    nickName: form.nickName,
    password: form.password,
    code: form.code,
    ...accountField(form.account),
  });
}

/** Sends a sign-up code, always behind the captcha. */
export function FetchSignUpCaptcha(account: string, captcha: CaptchaAnswer) {
  return apiClient.post('/v2/register/code', {
    ...accountField(account),
    ticket: captcha.ticket,
    randstr: captcha.randstr,
  });
}

/** Checks a code: `type` 1 for sign-up, 2 for a reset or an identity check. */
export function ValidateCaptcha(check: {
  type: VerificationCodeType;
  code: string;
  account: string;
}) {
  return apiClient.get('/code/valid', {
    params: { type: check.type, code: check.code, ...accountField(check.account) },
  });
}

/** Sends a password-reset code. */
export function FetchPasswordResetCaptcha(userName: string) {
  return apiClient.get('/password/forget', { params: { userName } });
}

/** Sets a new password with a checked code; this older route takes the password as typed. */
export function ResetPassword(form: { userName: string; code: string; newPassword: string }) {
  return apiClient.post('/password/reset', {
    userName: form.userName,
    code: form.code,
    newPassword: form.newPassword,
  });
}

/** A PKCE challenge an outside client's request carried, passed on to the service. */
export interface CodeChallenge {
  codeChallenge: string;
  codeChallengeMethod: string;
}

/** Asks the service to validate an outside client's authorisation request; may reply with HTML. */
export function AuthValidate(clientId: string, redirectUri: string, challenge?: CodeChallenge) {
  return apiClient.request<unknown>('/oauth2/valid', {
    baseURL: oauthBase(),
    params: { clientId, redirectUri, ...challenge },
  });
}

/** Signs in for an outside client; the reply is an HTML form to submit. */
export function AuthAccount(
  form: {
    userName: string;
    password: string;
    clientId: string;
    redirectUri: string;
    state?: string;
  },
  challenge?: CodeChallenge,
) {
  return apiClient.request<unknown>('/oauth2/login', {
    method: 'POST',
    baseURL: oauthBase(),
    data: {
      userName: form.userName,
      password: digestPassword(form.password),
      clientId: form.clientId,
      redirectUri: form.redirectUri,
      state: form.state || undefined,
      ...challenge,
    },
  });
}

/** The signed-in user (query "userInfo"); resolves with the envelope. */
export function getUserInfo() {
  return streamClient.get<UserInfo>('/userInfo');
}

export function UpdateNickName(nickName: string) {
  return apiClient.post('/user/update', { nickName });
}

/** Changes the password; both are sent as digests. */
export function UpdateUserPassword(oldPassword: string, password: string) {
  return apiClient.post('/user/password', {
    oldPassword: digestPassword(oldPassword),
    password: digestPassword(password),
  });
}

/** Sets the first password of an account that has none; sent as its digest. */
export function SetupUserPassword(password: string) {
  return apiClient.post('/password/new', { password: digestPassword(password) });
}

/** Sends a code for changing the e-mail address: to the current one (`firstStep`) or the new. */
export function FetchUpdateEmailCaptcha(email: string, firstStep: boolean) {
  return apiClient.get('/email/update/code', { params: { email, firstStep } });
}

/** Sends a code for changing the mobile number: to the current one (`firstStep`) or the new. */
export function FetchUpdateMobileCaptcha(mobile: string, firstStep: boolean) {
  return apiClient.get('/mobile/update/code', { params: { mobile, firstStep } });
}

/** Changes the e-mail address; the old pair only when the account has an address. */
export function UpdateUserEmail(change: {
  oldEmail?: string;
  oldCode?: string;
  newEmail: string;
  newCode: string;
}) {
  return apiClient.post('/v2/user/email/update', {
    oldEmail: change.oldEmail,
    oldCode: change.oldCode,
    newEmail: change.newEmail,
    newCode: change.newCode,
  });
}

/** Changes the mobile number; the old pair only when the account has a number. */
export function UpdateUserMobile(change: {
  oldMobile?: string;
  oldCode?: string;
  newMobile: string;
  newCode: string;
}) {
  return apiClient.post('/user/mobile/update', {
    oldMobile: change.oldMobile,
    oldCode: change.oldCode,
    newMobile: change.newMobile,
    newCode: change.newCode,
  });
}

export const UnBindWechat = () => apiClient.post('/weixin/unbind');
// The service's route is spelled so.
export const UnBindWeibo = () => apiClient.post('/weibo/unbindLinnk');
export const UnBindApple = () => apiClient.post('/apple/unbind');
export const UnBindGoogle = () => apiClient.post('/google/unbind');

/** The personal API key (query "apiKey"). */
export const ReadAPIKey = () => apiClient.get<unknown>('/user/apiKey');
/** Creates or renews the personal API key. */
export const CreateAPIKey = () => apiClient.post<unknown>('/user/createApiKey');
/** Switches the personal API key off. */
export const DeleteAPIKey = () => apiClient.post('/user/closeApiKey');

/** Deletes the account; `userName` is the display name as the user typed it to confirm. */
export function DeleteUserByUserName(userName: string) {
  return apiClient.post('/v2/user/delete', { userName });
}

/** Ends the session on the service; the local steps are `signOut`'s. */
export const SignOutAccount = () => apiClient.post('/logout');
