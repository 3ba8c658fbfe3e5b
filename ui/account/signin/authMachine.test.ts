import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { createActor } from 'xstate';
import { RequestError } from '../../client';
import { user } from '../../client/user';
import { replacePage } from '../../client/http/session';
import { setLanguage } from '../../presentation/i18n/translate';
import { packageToast } from '../../presentation/toast/toast';
import { clearToasts, shownToasts } from '../../test/api';
import { authMachine } from './authMachine';
import type { AuthEvent, AuthInput, Code } from './authTypes';

// The service, faked at the endpoint module the machine calls.
vi.mock('../../client/user', () => ({
  user: {
    getVerificationCode: vi.fn(),
    login: vi.fn(),
    loginWithPassword: vi.fn(),
    getForgetPasswordCode: vi.fn(),
    verifyForgetPasswordCode: vi.fn(),
    resetPassword: vi.fn(),
  },
}));
vi.mock('../../client/http/session', async (original) => ({
  ...(await original<typeof import('../../client/http/session')>()),
  replacePage: vi.fn(),
  leavePage: vi.fn(),
}));
vi.mock('./captcha', () => ({
  askCaptcha: (passed: (result: { ret: number; ticket: string; randstr: string }) => void) =>
    passed({ ret: 0, ticket: 'tkt', randstr: 'rs' }),
}));

const fake = vi.mocked(user);
const refused = (code: number) => Promise.reject(new RequestError(code, 'refused'));

beforeAll(() => setLanguage('en'));
beforeEach(() => {
  // The machine's entry applies the run-time language choice.
  localStorage.setItem('vantu_language', 'en');
  fake.getVerificationCode.mockResolvedValue(null);
  fake.login.mockResolvedValue({ token: 'code-token' });
  fake.loginWithPassword.mockResolvedValue({ token: 'password-token' });
  fake.getForgetPasswordCode.mockResolvedValue(null);
  fake.verifyForgetPasswordCode.mockResolvedValue(null);
  fake.resetPassword.mockResolvedValue(null);
});
afterEach(() => {
  vi.clearAllMocks();
  vi.useRealTimers();
  clearToasts();
});

const code = (text: string) =>
  text
    .padEnd(4, '\u0000')
    .slice(0, 4)
    .split('')
    .map((c) => (c === '\u0000' ? '' : c)) as Code;
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function start(input: Partial<AuthInput> = {}) {
  const actor = createActor(authMachine, {
    input: { signPageType: 'sign_in', region: 'cn', redirectTo: '', ...input },
  });
  actor.start();
  return actor;
}

type Actor = ReturnType<typeof start>;

async function play(actor: Actor, events: AuthEvent[]) {
  for (const event of events) {
    actor.send(event);
    await settle();
  }
}

const where = (actor: Actor) => JSON.stringify(actor.getSnapshot().value.signin);
const toEmailCode = (account: string): AuthEvent[] => [
  { type: 'auth.email' },
  { type: 'change.email', value: account },
  { type: 'submit.email' },
];
const toPassword = (account: string): AuthEvent[] => [
  ...toEmailCode(account),
  { type: 'auth.password' },
];
const toForgot = (account: string): AuthEvent[] => [
  ...toPassword(account),
  { type: 'forgot.password' },
  { type: 'submit.email' },
];

describe('the sign-in machine', () => {
  it.each<[string, Partial<AuthInput>, AuthEvent[], string, Record<string, unknown>]>([
    ['starts idle', {}, [], '"idle"', { checkedTos: true, email: '' }],
    [
      'an e-mail address moves on to the code',
      {},
      toEmailCode('ada@example.org'),
      '{"inputEmailCode":"input"}',
      { email: 'ada@example.org', loginCountDown: 59 },
    ],
    [
      'an invalid account stays on the entry',
      {},
      toEmailCode('ada@example'),
      '"inputEmail"',
      { loginCountDown: 0 },
    ],
    [
      'a mobile number is an account in region cn',
      {},
      toEmailCode('13800138000'),
      '{"inputEmailCode":"input"}',
      {},
    ],
    ['but not in region gb', { region: 'gb' }, toEmailCode('13800138000'), '"inputEmail"', {}],
    [
      'terms unticked: no way to the e-mail entry',
      {},
      [{ type: 'toggle.tos' }, { type: 'auth.email' }],
      '"idle"',
      { checkedTos: false },
    ],
    [
      'terms unticked on the entry: submit is not accepted',
      {},
      [
        { type: 'auth.email' },
        { type: 'change.email', value: 'ada@example.org' },
        { type: 'toggle.tos' },
        { type: 'submit.email' },
      ],
      '"inputEmail"',
      { checkedTos: false },
    ],
    [
      'an incomplete code is not submitted',
      {},
      [
        ...toEmailCode('ada@example.org'),
        { type: 'update.code', code: code('12 ') },
        { type: 'submit.code' },
      ],
      '{"inputEmailCode":"input"}',
      { code: ['1', '2', ' ', ''] },
    ],
    [
      'a code with an inner blank counts four characters',
      {},
      [
        ...toEmailCode('ada@example.org'),
        { type: 'update.code', code: code('12 3') },
        { type: 'submit.code' },
      ],
      '"authed"',
      {},
    ],
    [
      'an empty password is not submitted',
      {},
      [...toPassword('ada@example.org'), { type: 'submit.password' }],
      '{"inputPassword":"input"}',
      {},
    ],
    [
      'back from the password goes to the code, not the entry',
      {},
      [...toPassword('ada@example.org'), { type: 'back' }],
      '{"inputEmailCode":"input"}',
      {},
    ],
    [
      'the reset code request moves on once the service has sent it',
      {},
      toForgot('ada@example.org'),
      '{"inputForgotPasswordCode":"input"}',
      { isValidatingForgotPasswordEmail: false, forgotPasswordCountDown: 59 },
    ],
    [
      'sign-up wording is switched and empties the account',
      {},
      [
        { type: 'auth.email' },
        { type: 'change.email', value: 'ada@example.org' },
        { type: 'change.signPageType', signPageType: 'sign_up' },
      ],
      '"inputEmail"',
      { signPageType: 'sign_up', email: '' },
    ],
  ])('%s', async (_, input, events, state, context) => {
    const actor = start(input);
    await play(actor, events);
    expect(where(actor)).toBe(state);
    expect(actor.getSnapshot().context).toMatchObject(context);
    actor.stop();
  });

  it('signs in by code: stores the token and replaces the page by the target', async () => {
    const actor = start({ redirectTo: '/inbox' });
    await play(actor, [
      ...toEmailCode('ada@example.org'),
      { type: 'update.code', code: code('1234') },
      { type: 'submit.code' },
    ]);
    expect(fake.getVerificationCode).toHaveBeenCalledWith('ada@example.org');
    expect(fake.login).toHaveBeenCalledWith('ada@example.org', '1234');
    expect(localStorage.getItem('token')).toBe('code-token');
    expect(replacePage).toHaveBeenCalledWith('/inbox');
  });

  it('asks for a mobile number code only with the captcha answer', async () => {
    const actor = start();
    await play(actor, toEmailCode('13800138000'));
    expect(fake.getVerificationCode).toHaveBeenCalledWith('13800138000', {
      ticket: 'tkt',
      randstr: 'rs',
    });
  });

  it('a wrong code clears the boxes and keeps the account and the count', async () => {
    fake.login.mockImplementation(() => refused(-1003));
    const actor = start();
    await play(actor, [
      ...toEmailCode('ada@example.org'),
      { type: 'update.code', code: code('9999') },
      { type: 'submit.code' },
    ]);
    expect(where(actor)).toBe('{"inputEmailCode":"input"}');
    expect(actor.getSnapshot().context).toMatchObject({
      code: ['', '', '', ''],
      email: 'ada@example.org',
      loginCountDown: 59,
    });
    expect(localStorage.getItem('token')).toBeNull();
  });

  it('ignores back and the password link while the code is checked', async () => {
    fake.login.mockImplementation(() => new Promise(() => {}));
    const actor = start();
    await play(actor, [
      ...toEmailCode('ada@example.org'),
      { type: 'update.code', code: code('1234') },
      { type: 'submit.code' },
      { type: 'back' },
      { type: 'auth.password' },
      { type: 'resend.code' },
    ]);
    expect(where(actor)).toBe('{"inputEmailCode":"validating"}');
    expect(fake.getVerificationCode).toHaveBeenCalledTimes(1);
  });

  it('a wrong password is cleared, the account kept', async () => {
    fake.loginWithPassword.mockImplementation(() => refused(-2006));
    const actor = start();
    await play(actor, [
      ...toPassword('ada@example.org'),
      { type: 'input.password', value: 'not-it' },
      { type: 'submit.password' },
    ]);
    expect(where(actor)).toBe('{"inputPassword":"input"}');
    expect(actor.getSnapshot().context).toMatchObject({ password: '', email: 'ada@example.org' });
    expect(fake.loginWithPassword).toHaveBeenCalledWith('ada@example.org', 'not-it');
  });

  it('signs in with a password', async () => {
    const actor = start();
    await play(actor, [
      ...toPassword('ada@example.org'),
      { type: 'input.password', value: 'secret-pw' },
      { type: 'submit.password' },
    ]);
    expect(where(actor)).toBe('"authed"');
    expect(localStorage.getItem('token')).toBe('password-token');
    expect(replacePage).toHaveBeenCalledWith('/');
  });

  it('a failed reset request keeps the view and the account', async () => {
    fake.getForgetPasswordCode.mockImplementation(() => refused(-1002));
    const actor = start();
    await play(actor, toForgot('nobody@example.org'));
    expect(where(actor)).toBe('"forgotPassword"');
    expect(actor.getSnapshot().context).toMatchObject({
      email: 'nobody@example.org',
      isValidatingForgotPasswordEmail: false,
    });
  });

  const toNewPassword = (): AuthEvent[] => [
    ...toForgot('ada@example.org'),
    { type: 'update.code', code: code('4321') },
    { type: 'submit.code' },
  ];

  it.each([
    ['short', 'short12', 'short12', 'Must be at least 8 characters'],
    ['mismatch', 'long-enough-1', 'long-enough-2', 'Passwords not match'],
  ])('a %s new password is refused without the service', async (_, next, repeat, text) => {
    const actor = start();
    await play(actor, [
      ...toNewPassword(),
      { type: 'input.newPassword', value: next },
      { type: 'input.confirmNewPassword', value: repeat },
      { type: 'submit.newPassword' },
    ]);
    expect(where(actor)).toBe('{"newPassword":"input"}');
    expect(actor.getSnapshot().context).toMatchObject({ newPassword: '', confirmNewPassword: '' });
    expect(fake.resetPassword).not.toHaveBeenCalled();
    expect(shownToasts(packageToast)).toEqual([['error', text]]);
  });

  it('resets the password with the checked code and returns to the password view', async () => {
    const actor = start();
    await play(actor, [
      ...toNewPassword(),
      { type: 'input.newPassword', value: 'new-secret' },
      { type: 'input.confirmNewPassword', value: 'new-secret' },
      { type: 'submit.newPassword' },
    ]);
    expect(fake.verifyForgetPasswordCode).toHaveBeenCalledWith('ada@example.org', '4321');
    expect(fake.resetPassword).toHaveBeenCalledWith('ada@example.org', 'new-secret', '4321');
    expect(where(actor)).toBe('{"inputPassword":"input"}');
  });

  it('a wrong reset code clears the boxes', async () => {
    fake.verifyForgetPasswordCode.mockImplementation(() => refused(-1003));
    const actor = start();
    await play(actor, toNewPassword());
    expect(where(actor)).toBe('{"inputForgotPasswordCode":"input"}');
    expect(actor.getSnapshot().context.code).toEqual(['', '', '', '']);
  });

  it.each([
    ['auth.third', { type: 'auth.third', provider: 'wechat' }],
    ['auth.email', { type: 'auth.email' }],
  ] as const)('terms unticked: %s warns and changes nothing', async (_, event) => {
    const onAuth = vi.fn();
    const actor = start({ onAuth });
    await play(actor, [{ type: 'toggle.tos' }, event]);
    expect(onAuth).not.toHaveBeenCalled();
    expect(shownToasts(packageToast)).toEqual([['warning', '请您先阅读并同意条款']]);
    expect(where(actor)).toBe('"idle"');
  });

  it('hands provider sign-in to onAuth; region gb needs no terms', async () => {
    const onAuth = vi.fn();
    const actor = start({ onAuth, region: 'gb' });
    await play(actor, [{ type: 'toggle.tos' }, { type: 'auth.third', provider: 'google' }]);
    expect(onAuth).toHaveBeenCalledWith('google');
  });
});

describe('the resend countdowns', () => {
  beforeEach(() => vi.useFakeTimers());

  function atCode() {
    const actor = start();
    for (const event of toEmailCode('ada@example.org')) actor.send(event);
    return actor;
  }

  it('counts down from 59 and refuses a resend while running', () => {
    const actor = atCode();
    vi.advanceTimersByTime(10_000);
    expect(actor.getSnapshot().context.loginCountDown).toBe(49);
    actor.send({ type: 'resend.code' });
    expect(fake.getVerificationCode).toHaveBeenCalledTimes(1);
  });

  it('a resend in the second after zero sends nothing; after the next tick it restarts at 59', () => {
    const actor = atCode();
    vi.advanceTimersByTime(59_000);
    expect(actor.getSnapshot().context).toMatchObject({ loginCountDown: 0 });
    expect(actor.getSnapshot().context.loginCodeTimer).toBeDefined();
    actor.send({ type: 'resend.code' });
    expect(fake.getVerificationCode).toHaveBeenCalledTimes(1);
    expect(actor.getSnapshot().context.loginCountDown).toBe(0);
    vi.advanceTimersByTime(1000);
    expect(actor.getSnapshot().context.loginCodeTimer).toBeUndefined();
    actor.send({ type: 'resend.code' });
    expect(fake.getVerificationCode).toHaveBeenCalledTimes(2);
    expect(actor.getSnapshot().context.loginCountDown).toBe(59);
  });

  it('an early reset-code resend sends the request but leaves the count at 0', async () => {
    const actor = start();
    for (const event of toForgot('ada@example.org')) {
      actor.send(event);
      await vi.advanceTimersByTimeAsync(0);
    }
    expect(where(actor)).toBe('{"inputForgotPasswordCode":"input"}');
    vi.advanceTimersByTime(59_000);
    actor.send({ type: 'resend.code' });
    expect(fake.getForgetPasswordCode).toHaveBeenCalledTimes(2);
    expect(actor.getSnapshot().context.forgotPasswordCountDown).toBe(0);
  });
});
