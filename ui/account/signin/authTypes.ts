/** The wording of the page: sign-in or sign-up (the flow is the same). */
export type SignPageType = 'sign_in' | 'sign_up';
/** "cn": e-mail or mobile, WeChat and Weibo, terms checkbox; "gb": e-mail only, Google. */
export type AuthRegion = 'cn' | 'gb';
export type AuthProviderWord = 'apple' | 'google' | 'wechat' | 'weibo';

/** Codes the page raises itself, shown through the shared error table. */
export const VantuAuthError = {
  PasswordTooShort: -70001,
  PasswordNotMatch: -70002,
  ServiceNotAgreed: -70003,
} as const;

export type Code = [string, string, string, string];
export const EMPTY_CODE: Code = ['', '', '', ''];

export interface AuthInput {
  signPageType: SignPageType;
  region: AuthRegion;
  redirectTo: string;
  onAuth?: (provider: AuthProviderWord) => void;
}

export interface AuthContext extends AuthInput {
  email: string;
  password: string;
  newPassword: string;
  confirmNewPassword: string;
  code: Code;
  loginCountDown: number;
  forgotPasswordCountDown: number;
  loginCodeTimer: ReturnType<typeof setInterval> | undefined;
  forgotPasswordCodeTimer: ReturnType<typeof setInterval> | undefined;
  checkedTos: boolean;
  isValidatingForgotPasswordEmail: boolean;
}

export type AuthEvent =
  | { type: 'auth.third'; provider: AuthProviderWord }
  | { type: 'auth.email' }
  | { type: 'auth.password' }
  | { type: 'toggle.tos' }
  | { type: 'change.email'; value: string }
  | { type: 'submit.email' }
  | { type: 'update.code'; code: Code }
  | { type: 'submit.code' }
  | { type: 'resend.code' }
  | { type: 'back' }
  | { type: 'input.password'; value: string }
  | { type: 'submit.password' }
  | { type: 'forgot.password' }
  | { type: 'submit.email.success' }
  | { type: 'submit.email.error' }
  | { type: 'input.newPassword'; value: string }
  | { type: 'input.confirmNewPassword'; value: string }
  | { type: 'submit.newPassword' }
  | { type: 'change.signPageType'; signPageType: SignPageType }
  | { type: 'countDown.login' }
  | { type: 'countDown.forgotPassword' }
  | { type: 'countDown.stop.login' }
  | { type: 'countDown.stop.forgotPassword' };
