import { accountField, digestPassword, isMobileNumber, type CaptchaAnswer } from './accountFields';
import { httpClient } from './http/httpClient';

/** The sign-in replies' data: the session token and whatever else the service adds. */
export interface SignInData {
  token: string;
  [field: string]: unknown;
}

/**
 * The shared package's user namespace (sign-in machine). Replies are the envelope's `data`; any
 * other code throws `RequestError` after the shared error handler has shown it.
 */
export const user = {
  /** Sends a sign-in code: to an e-mail address, or, with the captcha's answer, to a mobile number. */
  getVerificationCode(account: string, captcha?: CaptchaAnswer): Promise<unknown> {
    if (!isMobileNumber(account)) return httpClient.post('/quickLogin/code', { email: account });
    // The service only texts a code after the captcha, so asking without one is a caller's bug.
    if (!captcha) return Promise.reject(new Error('A code for a mobile number needs the captcha'));
    const { ticket, randstr } = captcha;
    return httpClient.post('/quickLogin/code', { mobile: account, ticket, randstr });
  },

  /** Signs in with a code; gives up after 10 s (`RequestTimeout`). */
  login(account: string, code: string) {
    return httpClient.post<SignInData>(
      '/quickLogin',
      { ...accountField(account), code },
      { timeout: 10 },
    );
  },

  /** Signs in with a password, sent as its digest. */
  loginWithPassword(userName: string, password: string) {
    return httpClient.post<SignInData>('/v2/login', {
      userName,
      password: digestPassword(password),
    });
  },

  /** Sends a password-reset code to the e-mail address or mobile number. */
  getForgetPasswordCode(userName: string) {
    return httpClient.get('/password/forget', { userName });
  },

  /** Checks a reset code; the account goes as `email` whatever it is. */
  verifyForgetPasswordCode(account: string, code: string) {
    return httpClient.get('/code/valid', { email: account, code, type: 2 });
  },

  /** Sets a new password (sent as its digest) with a checked reset code. */
  resetPassword(userName: string, newPassword: string, code: string) {
    return httpClient.post('/v2/password/reset', {
      userName,
      newPassword: digestPassword(newPassword),
      code,
    });
  },
};
