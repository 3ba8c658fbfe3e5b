import { writeImportTask } from '../model/keys';
import { resetSetting } from '../model/persisted';
import { VerificationCodeType, type UserInfo } from '../model/records';
import { translate } from '../presentation/i18n/translate';
import { toast } from '../presentation/toast/toast';
import {
  DeleteUserByUserName,
  FetchUpdateEmailCaptcha,
  FetchUpdateMobileCaptcha,
  SetupUserPassword,
  SignOutAccount,
  UnBindApple,
  UnBindGoogle,
  UnBindWechat,
  UnBindWeibo,
  UpdateUserEmail,
  UpdateUserMobile,
  UpdateUserPassword,
  ValidateCaptcha,
} from './account';
import { environment } from './environment';
import { outcomeOf, pause, requestCode, type Outcome } from './flowOutcome';
import { isSuccess } from './http/envelope';
import { clearToken, leavePage } from './http/session';
import { announceSignOut } from './http/setup';
import { pageURL, type AuthProvider } from './pageLinks';

const account = (key: string) => translate('settings/account', key);

/**
 * Signs out: the service first, so a transport failure (which rejects) leaves the user signed
 * in; then the token in both stores and the cookie, the AI model options, and off to sign-in.
 */
export async function signOut(): Promise<void> {
  await SignOutAccount();
  await endLocalSession();
}

async function endLocalSession(): Promise<void> {
  await announceSignOut();
  clearToken();
  writeImportTask(null);
  resetSetting('vantu_openai_options');
  leavePage(
    environment.target === 'desktop'
      ? `${window.location.origin}/`
      : `${environment.webAppURL}/signin`,
  );
}

/** Whether the account has a password ("1" in the user information). */
export const isPasswordSet = (user: Pick<UserInfo, 'password'>) => user.password === '1';

/**
 * Changes the password, or sets the first one. A change says so and goes to sign-in; a wrong
 * current password (-1) marks its field.
 */
export async function changePassword(form: {
  passwordSet: boolean;
  oldPassword: string;
  password: string;
}): Promise<Outcome<'oldPassword'>> {
  if (!form.passwordSet) {
    const reply = await SetupUserPassword(form.password);
    if (isSuccess(reply)) toast.success(account('szcg设置成功'));
    return outcomeOf(reply, {});
  }
  const reply = await UpdateUserPassword(form.oldPassword, form.password);
  const outcome = outcomeOf<'oldPassword'>(reply, {
    [-1]: { field: 'oldPassword', message: account('wjmmnmmbzq忘记密码您的密码不正确') },
  });
  if (outcome.ok) {
    toast.success(account('xgcg修改成功'));
    leavePage(pageURL('/signin'));
  }
  return outcome;
}

/**
 * Deletes the account after the user typed the display name; an empty text sends nothing. On
 * success tells `onDeleted` (the dialog closes) and signs out 300 ms later (locally even when "/logout" cannot be reached); any failure
 * says "Failed to delete account".
 */
export async function deleteAccount(typedName: string, onDeleted?: () => void): Promise<boolean> {
  if (!typedName.trim()) return false;
  const deleted = await DeleteUserByUserName(typedName).then(isSuccess, () => false);
  if (!deleted) {
    toast.error(account('zxzhsb注销账号失败'));
    return false;
  }
  onDeleted?.();
  await pause(300);
  // The account is gone: its session ends here even when the service cannot be told.
  await SignOutAccount().catch(() => undefined);
  await endLocalSession();
  return true;
}

const UNBIND: Record<AuthProvider, () => ReturnType<typeof UnBindWechat>> = {
  weixin: UnBindWechat,
  weibo: UnBindWeibo,
  apple: UnBindApple,
  google: UnBindGoogle,
};

/** Unbinds a provider; false when the service refused (the view then explains why). */
export async function unbindProvider(provider: AuthProvider): Promise<boolean> {
  return isSuccess(await UNBIND[provider]());
}

/**
 * Sends a code for changing the e-mail address or mobile number, to the current value
 * (`firstStep`) or the new one; an unknown value (-1002) marks the field.
 */
export function requestChangeCode(kind: 'email' | 'mobile', value: string, firstStep: boolean) {
  const trimmed = value.trim();
  const send =
    kind === 'email'
      ? () => FetchUpdateEmailCaptcha(trimmed, firstStep)
      : () => FetchUpdateMobileCaptcha(trimmed, firstStep);
  const message =
    kind === 'email' ? account('yxdzbzq邮箱地址不正确') : account('sjhmbzq手机号码不正确');
  return requestCode<'value'>(send, { [-1002]: { field: 'value', message } });
}

/** Step 1 of changing the e-mail address or mobile number: checks the code sent to the current one. */
export async function checkIdentityCode(value: string, code: string): Promise<Outcome<'oldCode'>> {
  const reply = await ValidateCaptcha({
    type: VerificationCodeType.ForgotPassword,
    code: code.trim(),
    account: value.trim(),
  });
  return outcomeOf<'oldCode'>(reply, {
    [-3003]: { field: 'oldCode', message: account('yzmcw验证码错误') },
  });
}

/**
 * Step 2: replaces the e-mail address or mobile number (the current pair only when the account
 * has one). A wrong code (-3003) or a taken value (-1009) marks its field.
 */
export async function changeAddress(
  kind: 'email' | 'mobile',
  change: { oldValue?: string; oldCode?: string; newValue: string; newCode: string },
): Promise<Outcome<'newCode' | 'newValue'>> {
  const trimmed = {
    old: change.oldValue?.trim() || undefined,
    oldCode: change.oldCode?.trim() || undefined,
    fresh: change.newValue.trim(),
    newCode: change.newCode.trim(),
  };
  const reply =
    kind === 'email'
      ? await UpdateUserEmail({
          oldEmail: trimmed.old,
          oldCode: trimmed.oldCode,
          newEmail: trimmed.fresh,
          newCode: trimmed.newCode,
        })
      : await UpdateUserMobile({
          oldMobile: trimmed.old,
          oldCode: trimmed.oldCode,
          newMobile: trimmed.fresh,
          newCode: trimmed.newCode,
        });
  const taken = kind === 'email' ? 'yxdzyby邮箱地址已被使用' : 'sjhyjcz手机号已经存在';
  return outcomeOf<'newCode' | 'newValue'>(reply, {
    [-3003]: { field: 'newCode', message: account('yzmcw验证码错误') },
    [-1009]: { field: 'newValue', message: account(taken) },
  });
}
