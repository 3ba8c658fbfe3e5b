import { beforeAll, describe, expect, it } from 'vitest';
import type { UserInfo } from '../../model/records';
import { setLanguage } from '../../presentation/i18n/translate';
import {
  bindingAction,
  bindingRows,
  checkAddress,
  checkCode,
  checkPasswordForm,
  firstAddressStep,
  maskedEmail,
  maskedMobile,
  passwordAction,
} from './accountRules';

beforeAll(() => setLanguage('en'));

const user = (fields: Partial<UserInfo> = {}): UserInfo => ({ id: 'u1', ...fields });

describe('masking', () => {
  it.each([
    ['a@x.org', '*@x.org'],
    ['ab@x.org', 'a*@x.org'],
    ['abc@x.org', 'a*c@x.org'],
    ['abcdef@x.org', 'a****f@x.org'],
    ['abcdefg@x.org', 'ab****g@x.org'],
    // c = 4, k = 2: two first, four stars, two last.
    ['abcdefgh@x.org', 'ab****gh@x.org'],
    ['abcdefghijkl@x.org', 'abcd****ijkl@x.org'],
  ])('e-mail %s shows as %s', (email, shown) => {
    expect(maskedEmail(email)).toBe(shown);
  });

  it('a mobile number keeps its first 3 and last 4 digits', () => {
    expect(maskedMobile('13812345678')).toBe('138****5678');
  });
});

describe('the password row', () => {
  it.each([
    [user({ password: '1', email: 'a@b.example' }), 'reset'],
    [user({ password: '1' }), 'reset'],
    [user({ email: 'a@b.example' }), 'set'],
    [user({ mobile: '13812345678' }), 'set'],
    [user({ thirdAccounts: [{ type: 1, nickName: 'A' }] }), 'askForEmail'],
  ] as const)('%j offers %s', (account, action) => {
    expect(passwordAction(account)).toBe(action);
  });
});

describe('the bindings list', () => {
  const full = user({
    email: 'anna.lee@mail.example',
    mobile: '13812345678',
    thirdAccounts: [
      { type: 2, nickName: 'Anna WX' },
      { type: 1, nickName: 'Anna', appleEmail: 'anna@icloud.example' },
      { type: 3, nickName: 'Anna G' },
    ],
  });

  it.each([
    [
      'cn',
      full,
      [
        ['email', 'an****ee@mail.example'],
        ['mobile', '138****5678'],
        ['weixin', 'Anna WX'],
        ['weibo', ''],
        ['apple', 'anna@icloud.example'],
      ],
    ],
    [
      'global',
      full,
      [
        ['email', 'an****ee@mail.example'],
        ['google', 'Anna G'],
        ['apple', 'anna@icloud.example'],
      ],
    ],
    [
      'cn',
      user(),
      [
        ['email', ''],
        ['mobile', ''],
        ['weixin', ''],
        ['weibo', ''],
        ['apple', ''],
      ],
    ],
  ] as const)('region %s shows each kind with its value', (region, account, rows) => {
    expect(bindingRows(account, region).map((row) => [row.kind, row.value])).toEqual(rows);
  });

  it.each([
    ['en', 'email', 'a@b.example', 'Change', false],
    ['en', 'email', '', 'Add Email', true],
    ['en', 'weixin', 'Anna', 'Disconnect', false],
    ['en', 'weixin', '', 'Connect', true],
    ['zh', 'email', 'a@b.example', '更换邮箱', false],
    ['zh', 'mobile', '', '添加手机', true],
    ['zh', 'weibo', 'Anna', '解绑微博', false],
    ['zh', 'apple', '', '绑定', true],
  ] as const)('in %s, %s with value %j offers %s', (language, kind, value, text, primary) => {
    setLanguage(language);
    try {
      const row = bindingRows(
        user({
          email: kind === 'email' ? value : undefined,
          mobile: kind === 'mobile' ? value : undefined,
          thirdAccounts: value && kind === 'weibo' ? [{ type: 0, nickName: value }] : [],
        }),
        'cn',
      ).find((candidate) => candidate.kind === kind)!;
      expect(bindingAction({ ...row, value }, language === 'en')).toEqual({ text, primary });
    } finally {
      setLanguage('en');
    }
  });

  it.each([
    [user({ email: 'a@b.example' }), 'email', 1],
    [user(), 'email', 2],
    [user({ mobile: '13812345678' }), 'mobile', 1],
    [user({ email: 'a@b.example' }), 'mobile', 2],
  ] as const)('the %s dialog of %j starts at step %s', (account, kind, step) => {
    expect(firstAddressStep(account, kind)).toBe(step);
  });
});

describe('dialog fields', () => {
  it.each([
    ['email', 1, '', 'qsrdqyxdz请输入当前邮箱地址'],
    ['email', 2, '  ', 'qsrxyxdz请输入新邮箱地址'],
    ['email', 2, 'not-an-address', 'yxgsbzq邮箱格式不正确'],
    ['email', 1, ' a@b.example ', undefined],
    ['mobile', 1, '', 'qsrdqsjh请输入当前手机号'],
    ['mobile', 2, '', 'qsrxsjh请输入新手机号'],
    ['mobile', 2, '2381234567', 'sjhwx手机号无效'],
    ['mobile', 2, '1381234567', 'sjhwx手机号无效'],
    ['mobile', 2, '1381234567a', 'sjhwx手机号无效'],
    ['mobile', 2, ' 13812345678 ', undefined],
  ] as const)('%s at step %s: %j gives %s', (kind, step, value, message) => {
    expect(checkAddress(kind, step, value)).toBe(message);
  });

  it.each([
    ['', 'qsryzm请输入验证码'],
    ['   ', 'qsryzm请输入验证码'],
    ['123', 'qsrwyzm请输入位验证码'],
    [' 1234 ', undefined],
    ['12345', 'qsrwyzm请输入位验证码'],
  ])('code %j gives %s', (code, message) => {
    expect(checkCode(code)).toBe(message);
  });

  it.each([
    [true, '', 'a', 'a', { oldPassword: 'qsrdqmm请输入当前密码' }],
    [false, '', 'a', 'a', {}],
    [
      true,
      'o',
      '',
      '',
      { password: 'qsrxmm请输入新密码', passwordConfirm: 'qzcsrxmm请再次输入新密码' },
    ],
    [true, 'o', 'a', 'b', { passwordConfirm: 'lcmmbyz两次密码不一致' }],
    [true, 'o', 'a', 'a', {}],
  ])(
    'password form (set %s, %j, %j, %j) gives %j',
    (passwordSet, oldPassword, password, passwordConfirm, errors) => {
      expect(checkPasswordForm({ passwordSet, oldPassword, password, passwordConfirm })).toEqual(
        errors,
      );
    },
  );
});
