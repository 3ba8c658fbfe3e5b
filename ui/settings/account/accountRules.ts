import { isEmailAddress } from '../../account/signin/accountRules';
import { isPasswordSet, type AuthProvider, type Region } from '../../client';
import {
  hasPasswordLogin,
  ThirdPartyType,
  thirdAccountLabel,
  type UserInfo,
} from '../../model/records';
import { translate } from '../../presentation/i18n/translate';

const account = (key: string, values?: Record<string, unknown>) =>
  translate('settings/account', key, values);

/**
 * An e-mail address for display. Local parts of 1 and 2 characters keep at most their first,
 * 3 to 6 keep both ends, longer ones hide four characters in the middle.
 */
export function maskedEmail(email: string): string {
  const at = email.lastIndexOf('@');
  if (at < 0) return email;
  const local = email.slice(0, at);
  const domain = email.slice(at);
  if (local.length <= 1) return `*${domain}`;
  if (local.length === 2) return `${local[0]}*${domain}`;
  if (local.length <= 6) {
    return `${local[0]}${'*'.repeat(local.length - 2)}${local[local.length - 1]}${domain}`;
  }
  const c = local.length - 4;
  const k = c - Math.floor(c / 2);
  return `${local.slice(0, k)}****${local.slice(k + 4)}${domain}`;
}

/** A mobile number for display: the first 3 characters, four stars, the rest from the 8th. */
export const maskedMobile = (mobile: string) => `${mobile.slice(0, 3)}****${mobile.slice(7)}`;

/** The account kinds of the bindings list: the user's own addresses and the providers. */
export type BindingKind = 'email' | 'mobile' | AuthProvider;

export interface BindingRow {
  kind: BindingKind;
  /** The label's key in "settings/account". */
  label: string;
  icon: string;
  /** What the row shows; empty when nothing is connected. */
  value: string;
  /** Set for the outside providers, which are connected and disconnected, not changed. */
  provider?: AuthProvider;
}

const ROWS: readonly {
  kind: BindingKind;
  label: string;
  icon: string;
  regions: readonly Region[];
}[] = [
  { kind: 'email', label: 'yx邮箱', icon: 'icon_account_email', regions: ['cn', 'global'] },
  { kind: 'mobile', label: 'sj手机', icon: 'icon_account_phone', regions: ['cn'] },
  { kind: 'weixin', label: 'wx微信', icon: 'icon_account_wechat', regions: ['cn'] },
  { kind: 'weibo', label: 'wb微博', icon: 'icon_account_weibo', regions: ['cn'] },
  { kind: 'google', label: 'Google', icon: 'icon_account_google', regions: ['global'] },
  { kind: 'apple', label: 'AppleID', icon: 'icon_account_apple', regions: ['cn', 'global'] },
];

const PROVIDER_TYPE: Record<AuthProvider, ThirdPartyType> = {
  weixin: ThirdPartyType.Wechat,
  weibo: ThirdPartyType.Weibo,
  apple: ThirdPartyType.Apple,
  google: ThirdPartyType.Google,
};

function rowValue(user: UserInfo, kind: BindingKind): string {
  if (kind === 'email') return user.email ? maskedEmail(user.email) : '';
  if (kind === 'mobile') return user.mobile ? maskedMobile(user.mobile) : '';
  const bound = user.thirdAccounts?.find((third) => third.type === PROVIDER_TYPE[kind]);
  return bound ? thirdAccountLabel(bound) : '';
}

/** The bindings list of an account in a region, each row with what it shows. */
export function bindingRows(user: UserInfo, region: Region): BindingRow[] {
  return ROWS.filter((row) => row.regions.includes(region)).map(({ kind, label, icon }) => ({
    kind,
    label,
    icon,
    value: rowValue(user, kind),
    ...(kind === 'email' || kind === 'mobile' ? {} : { provider: kind }),
  }));
}

/**
 * A row's action: "Disconnect" or "Change" when something is connected (in Chinese followed by
 * the label), else "Connect" or "Add" with the label. Connecting and adding are primary.
 */
export function bindingAction(row: BindingRow, isEn: boolean): { text: string; primary: boolean } {
  const label = account(row.label);
  if (row.value) {
    const verb = account(row.provider ? 'jb解绑' : 'gh更换');
    return { text: isEn ? verb : `${verb}${label}`, primary: false };
  }
  if (row.provider) return { text: account('bd绑定'), primary: true };
  return { text: `${account('tj添加')}${isEn ? ' ' : ''}${label}`, primary: true };
}

/** How the provider is named in the unbinding question. */
export const UNBIND_NAMES: Record<AuthProvider, string> = {
  weixin: '微信账号',
  weibo: '微博账号',
  apple: ' Apple ID ',
  google: ' Google ',
};

/** A field's check: the key of its message, or undefined when the value passes. */
type Check = (value: string) => string | undefined;

/** The length of a verification code. */
export const CODE_LENGTH = 4;

export const checkCode: Check = (value) => {
  if (!value.trim()) return 'qsryzm请输入验证码';
  return value.trim().length === CODE_LENGTH ? undefined : 'qsrwyzm请输入位验证码';
};

/** The address fields of the e-mail and mobile dialogs: names, texts and checks per step. */
export const ADDRESS_FIELDS = {
  email: {
    titles: ['gh更换', 'xyxdz新邮箱地址'],
    old: {
      name: 'oldEmail',
      label: 'dqyx当前邮箱',
      required: 'qsrdqyxdz请输入当前邮箱地址',
      placeholder: 'srdqyxdz输入当前邮箱地址',
    },
    fresh: {
      name: 'newEmail',
      label: 'xyxdz新邮箱地址',
      required: 'qsrxyxdz请输入新邮箱地址',
      placeholder: 'srxyxdz输入新邮箱地址',
    },
    invalid: 'yxgsbzq邮箱格式不正确',
    taken: 'yxdzyby邮箱地址已被使用',
    isValid: (value: string) => isEmailAddress(value.trim()),
  },
  mobile: {
    titles: ['ghsjh更换手机号', 'xsjh新手机号'],
    old: {
      name: 'oldMobile',
      label: 'ysjh原手机号',
      required: 'qsrdqsjh请输入当前手机号',
      placeholder: 'srdqsjh输入当前手机号',
    },
    fresh: {
      name: 'newMobile',
      label: 'xsjh新手机号',
      required: 'qsrxsjh请输入新手机号',
      placeholder: 'srxsjh输入新手机号',
    },
    invalid: 'sjhwx手机号无效',
    taken: 'sjhyjcz手机号已经存在',
    isValid: (value: string) => /^1\d{10}$/.test(value.trim()),
  },
} as const;

export type AddressKind = keyof typeof ADDRESS_FIELDS;

/** The check of an address field at a step (1: the current address, 2: the new one). */
export function checkAddress(kind: AddressKind, step: 1 | 2, value: string): string | undefined {
  const fields = ADDRESS_FIELDS[kind];
  if (!value.trim()) return (step === 1 ? fields.old : fields.fresh).required;
  return fields.isValid(value) ? undefined : fields.invalid;
}

/** The password dialog's checks; the current password only counts when one is set. */
export function checkPasswordForm(form: {
  passwordSet: boolean;
  oldPassword: string;
  password: string;
  passwordConfirm: string;
}): Partial<Record<'oldPassword' | 'password' | 'passwordConfirm', string>> {
  const errors: Partial<Record<'oldPassword' | 'password' | 'passwordConfirm', string>> = {};
  if (form.passwordSet && !form.oldPassword) errors.oldPassword = 'qsrdqmm请输入当前密码';
  if (!form.password) errors.password = 'qsrxmm请输入新密码';
  if (!form.passwordConfirm) errors.passwordConfirm = 'qzcsrxmm请再次输入新密码';
  else if (form.passwordConfirm !== form.password) errors.passwordConfirm = 'lcmmbyz两次密码不一致';
  return errors;
}

/** The step the e-mail or mobile dialog opens at: proving the current value first, if any. */
export const firstAddressStep = (user: UserInfo, kind: AddressKind): 1 | 2 =>
  (kind === 'email' ? user.email : user.mobile) ? 1 : 2;

/**
 * The password row's button: "Reset" a set password, "Set" a first one, or, without an address
 * to reset it by, ask for an e-mail address first.
 */
export function passwordAction(user: UserInfo): 'reset' | 'set' | 'askForEmail' {
  if (isPasswordSet(user)) return 'reset';
  return hasPasswordLogin(user) ? 'set' : 'askForEmail';
}
