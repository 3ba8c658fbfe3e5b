import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { readSetting, SETTING_DEFAULTS, writeSetting } from '../model/persisted';
import { setLanguage } from '../presentation/i18n/translate';
import { clearToasts, fakeService, shownToasts, type SentRequest } from '../test/api';
import { leavePage } from './http/session';
import * as api from './index';

vi.mock('./http/session', async (original) => ({
  ...(await original<typeof import('./http/session')>()),
  leavePage: vi.fn(),
}));

const left = vi.mocked(leavePage);
const origin = window.location.origin;
const NINETY_DAYS = 'max-age=7776000';

/** A fake service answering each route with a code (200 carries `data`). */
function service(codes: Record<string, number | 'down'>, data: unknown = null) {
  return fakeService((request: SentRequest) => {
    const route = new URL(request.url).pathname.replace(/^\/c\/api/, '');
    const code = codes[route] ?? 200;
    if (code === 'down') return { status: 502 };
    return { body: { code, message: '', data: code === 200 ? data : null } };
  });
}

const routes = (sent: SentRequest[]) => sent.map((r) => new URL(r.url).pathname.slice(6));
let cookies: string[];

beforeAll(() => setLanguage('en'));
beforeEach(() => {
  left.mockClear();
  cookies = [];
  vi.spyOn(document, 'cookie', 'set').mockImplementation((value) => cookies.push(value));
});
afterEach(clearToasts);

describe('password sign-in of the workspace forms', () => {
  it.each([
    [true, localStorage, sessionStorage, NINETY_DAYS],
    [false, sessionStorage, localStorage, undefined],
  ])(
    'autoLogin %s keeps the token in its store and cookie',
    async (autoLogin, kept, other, age) => {
      other.setItem('token', 'old');
      sessionStorage.setItem('vantu_signin_auth', '?client_id=x');
      service({}, { token: 'tok' });
      await api.signIn({ userName: ' a@b.example ', password: 'secret', autoLogin }, '');
      expect(kept.getItem('token')).toBe('tok');
      expect(other.getItem('token')).toBeNull();
      expect(cookies).toHaveLength(1);
      expect(cookies[0]).toMatch(/^token=tok; path=\/; secure/);
      expect(cookies[0].includes('max-age')).toBe(age !== undefined);
      if (age) expect(cookies[0]).toContain(age);
      expect(sessionStorage.getItem('vantu_signin_auth')).toBeNull();
      expect(shownToasts()).toEqual([['success', 'Login Suceess']]);
      expect(left).toHaveBeenCalledWith(`${origin}/inbox`);
    },
  );

  it.each([
    [
      'this page',
      `?redirect_url=${encodeURIComponent(`${origin}/tag?id=1`)}`,
      `${origin}/tag?id=1`,
    ],
    [
      'the service',
      `?redirect_url=${encodeURIComponent('https://cn.vantu.example/my/all')}`,
      'https://cn.vantu.example/my/all',
    ],
    ['this page, as a path', '?redirect_url=%2Fstarred', `${origin}/starred`],
    ['another site', '?redirect_url=https%3A%2F%2Fevil.example%2F', `${origin}/inbox`],
    [
      'a look-alike host',
      `?redirect_url=${encodeURIComponent('https://cn.vantu.example.evil.example/')}`,
      `${origin}/inbox`,
    ],
    ['a script', '?redirect_url=javascript%3Aalert(1)', `${origin}/inbox`],
  ])('goes back to a redirect_url on %s only', async (_, search, target) => {
    service({}, { token: 'tok' });
    await api.signIn({ userName: 'a', password: 'b', autoLogin: true }, search);
    expect(left).toHaveBeenCalledWith(target);
  });

  it('a refused sign-in stores nothing and stays', async () => {
    service({ '/login': -2006 });
    const reply = await api.signIn({ userName: 'a', password: 'b', autoLogin: true }, '');
    expect(api.codeOf(reply)).toBe(-2006);
    expect(localStorage.getItem('token')).toBeNull();
    expect(cookies).toEqual([]);
    expect(left).not.toHaveBeenCalled();
  });
});

describe('shared package sign-in', () => {
  it.each([
    ['', undefined],
    ['?client=safari', 'Vantu-Safari://login?token=t%2B1'],
  ])('query %j', (search, handOver) => {
    api.saveAuthToken('t+1', search);
    expect(localStorage.getItem('token')).toBe('t+1');
    expect(left.mock.calls).toEqual(handOver ? [[handOver]] : []);
  });
});

describe('sign-out', () => {
  beforeEach(() => {
    localStorage.setItem('token', 'a');
    sessionStorage.setItem('token', 'b');
    writeSetting('vantu_openai_options', { ...SETTING_DEFAULTS.vantu_openai_options, model: 'x' });
  });

  it('clears the token, its cookie and the AI options, then goes to the start page', async () => {
    const sent = service({});
    const hostTold = vi.fn(() => Promise.resolve());
    api.setupRequestClient({
      baseURL: api.apiBaseURL(),
      interceptLink: () => {},
      onSignedOut: hostTold,
    });
    await api.signOut();
    expect(hostTold).toHaveBeenCalledOnce();
    expect(routes(sent)).toEqual(['/logout']);
    expect([localStorage.getItem('token'), sessionStorage.getItem('token')]).toEqual([null, null]);
    expect(cookies).toEqual([expect.stringMatching(/^token=; .*max-age=0/)]);
    expect(readSetting('vantu_openai_options')).toEqual(SETTING_DEFAULTS.vantu_openai_options);
    expect(left).toHaveBeenCalledWith(`${origin}/`);
  });

  it('keeps the user signed in when the service cannot be reached', async () => {
    service({ '/logout': 'down' });
    await expect(api.signOut()).rejects.toThrow();
    expect(localStorage.getItem('token')).toBe('a');
    expect(readSetting('vantu_openai_options').model).toBe('x');
    expect(left).not.toHaveBeenCalled();
  });
});

describe('registration', () => {
  it.each([
    ['a@b.example', 200, { ok: true }],
    ['a@b.example', -3003, { ok: false, field: 'code', message: 'Incorrect Code' }],
    [
      'a@b.example',
      -1009,
      { ok: false, field: 'account', message: 'This email has been registered' },
    ],
    [
      '13800138000',
      -1009,
      { ok: false, field: 'account', message: 'The phone number has been registered' },
    ],
    ['a@b.example', -1, { ok: false }],
  ])('step 1 for %s answered %i', async (account, code, outcome) => {
    const sent = service({ '/code/valid': code });
    expect(await api.checkSignUpCode(` ${account} `, ' 1234 ')).toEqual(outcome);
    expect(new URL(sent[0].url).searchParams.get('type')).toBe('1');
  });

  it('step 2 keeps the token persistently and goes to the web app', async () => {
    const sent = service({}, { token: 'tok' });
    await api.register(
      { nickName: ' Ann ', password: ' pw ', code: '1234', account: 'a@b.example' },
      '',
    );
    expect(new URLSearchParams(sent[0].body).get('password')).toBe(' pw ');
    expect(localStorage.getItem('token')).toBe('tok');
    expect(cookies[0]).toContain(NINETY_DAYS);
    expect(shownToasts()).toEqual([['success', 'Registered successfully']]);
    expect(left).toHaveBeenCalledWith(origin);
  });

  it('step 2 in a client authorisation hands the token over instead of keeping it', async () => {
    service({}, { token: 't 1' });
    await api.register(
      { nickName: 'Ann', password: 'pw', code: '1234', account: 'a@b.example' },
      '?client_id=app&redirect_uri=https%3A%2F%2Fapp.example',
    );
    expect(localStorage.getItem('token')).toBeNull();
    const target = left.mock.calls[0][0];
    expect(target.startsWith(`${origin}/auth-success/`)).toBe(true);
    const handOver = target.slice(`${origin}/auth-success/`.length);
    expect(decodeURIComponent(decodeURIComponent(handOver))).toBe('vantu://login?token=t 1');
  });

  it('a sign-up code for a taken address marks the field, without a toast', async () => {
    service({ '/v2/register/code': -1009 });
    expect(await api.requestSignUpCode('13800138000', { ticket: 't', randstr: 'r' })).toEqual({
      ok: false,
      field: 'account',
      message: 'The phone number has been registered',
    });
    expect(shownToasts()).toEqual([]);
  });

  it('a sign-up code refused otherwise says it failed', async () => {
    service({ '/v2/register/code': -4242 });
    expect(await api.requestSignUpCode('a@b.example', { ticket: 't', randstr: 'r' })).toEqual({
      ok: false,
    });
    expect(shownToasts().slice(-1)).toEqual([['error', 'Failed to get verification code']]);
  });

  it('a sign-up code request that cannot reach the service says so', async () => {
    service({ '/v2/register/code': 'down' });
    await api.requestSignUpCode('a@b.example', { ticket: 't', randstr: 'r' });
    expect(shownToasts()).toEqual([['error', 'Network error. Please try again later.']]);
  });
});

describe('password reset', () => {
  it.each([
    ['13800138000', 'mobile'],
    ['a@b.example', 'email'],
  ])('step 1 sends %s as %s', async (account, field) => {
    const sent = service({ '/code/valid': -3003 });
    expect(await api.checkResetCode(account, '1234')).toEqual({
      ok: false,
      field: 'code',
      message: 'Incorrect Code',
    });
    const query = new URL(sent[0].url).searchParams;
    expect([query.get(field), query.get('type')]).toEqual([account, '2']);
  });

  it('step 2 says so and returns to sign-in with the same query', async () => {
    service({});
    await api.resetPasswordWithCode(
      { userName: 'a@b.example', code: '1234', newPassword: 'pw' },
      '?client_id=app',
    );
    expect(shownToasts()).toEqual([['success', 'Reset']]);
    expect(left).toHaveBeenCalledWith(`${origin}/signin?client_id=app`);
  });
});

describe('changing the password', () => {
  it('a change says so and goes to sign-in', async () => {
    const sent = service({});
    const outcome = await api.changePassword({
      passwordSet: true,
      oldPassword: 'old',
      password: 'new-pass1',
    });
    expect(outcome).toEqual({ ok: true });
    expect(routes(sent)).toEqual(['/user/password']);
    expect(shownToasts()).toEqual([['success', 'Successfully changed']]);
    expect(left).toHaveBeenCalledWith(`${origin}/signin`);
  });

  it('a wrong current password marks its field', async () => {
    service({ '/user/password': -1 });
    const outcome = await api.changePassword({
      passwordSet: true,
      oldPassword: 'x',
      password: 'y',
    });
    expect(outcome).toEqual({
      ok: false,
      field: 'oldPassword',
      message: 'Forget password? Your password is incorrect.',
    });
    expect(left).not.toHaveBeenCalled();
  });

  it('an account without a password sets its first one and stays', async () => {
    const sent = service({});
    await api.changePassword({ passwordSet: false, oldPassword: '', password: 'new-pass1' });
    expect(routes(sent)).toEqual(['/password/new']);
    expect(shownToasts()).toEqual([['success', 'Sep up successfully.']]);
    expect(left).not.toHaveBeenCalled();
  });

  it.each([
    [{ password: '1' }, true],
    [{ password: '0' }, false],
    [{}, false],
  ])('isPasswordSet(%j)', (info, set) => {
    expect(api.isPasswordSet(info)).toBe(set);
  });
});

describe('deleting the account', () => {
  it.each(['', '   '])('an empty confirmation %j sends nothing', async (typed) => {
    const sent = service({});
    expect(await api.deleteAccount(typed)).toBe(false);
    expect(sent).toEqual([]);
  });

  it.each([
    ['refused', -1],
    ['unreachable', 'down'],
  ] as const)('a %s deletion says so and keeps the session', async (_, code) => {
    localStorage.setItem('token', 'a');
    service({ '/v2/user/delete': code });
    expect(await api.deleteAccount('Ann')).toBe(false);
    expect(shownToasts().slice(-1)).toEqual([['error', 'Failed to delete account']]);
    expect(localStorage.getItem('token')).toBe('a');
  });

  it.each([
    ['', 200],
    [', even when the service cannot be told', 'down'],
  ] as const)('signs out 300 ms after the deletion%s', async (_, logout) => {
    vi.useFakeTimers();
    try {
      localStorage.setItem('token', 'a');
      const sent = service({ '/logout': logout });
      const deleted = vi.fn();
      const deletion = api.deleteAccount('Ann B', deleted);
      await vi.advanceTimersByTimeAsync(299);
      // The dialog closes at once; the session ends after the pause.
      expect(deleted).toHaveBeenCalledOnce();
      expect(routes(sent)).toEqual(['/v2/user/delete']);
      await vi.advanceTimersByTimeAsync(1);
      expect(await deletion).toBe(true);
      expect(routes(sent)).toEqual(['/v2/user/delete', '/logout']);
      expect(localStorage.getItem('token')).toBeNull();
      expect(left).toHaveBeenCalledWith(`${origin}/`);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('account bindings and contact changes', () => {
  it.each([
    ['weixin', '/weixin/unbind'],
    ['weibo', '/weibo/unbindLinnk'],
    ['apple', '/apple/unbind'],
    ['google', '/google/unbind'],
  ] as const)('unbinding %s that the service refuses gives false', async (provider, route) => {
    const sent = service({ [route]: -1029 });
    expect(await api.unbindProvider(provider)).toBe(false);
    expect(routes(sent)).toEqual([route]);
  });

  it.each([
    ['email', 'The email address is incorrect', '/email/update/code'],
    ['mobile', 'Incorrect phone number', '/mobile/update/code'],
  ] as const)('an unknown %s marks the field', async (kind, message, route) => {
    const sent = service({ [route]: -1002 });
    expect(await api.requestChangeCode(kind, ' x ', false)).toEqual({
      ok: false,
      field: 'value',
      message,
    });
    expect(new URL(sent[0].url).searchParams.get(kind)).toBe('x');
  });

  it.each([
    [200, { ok: true }],
    [-3003, { ok: false, field: 'oldCode', message: 'Incorrect code' }],
    [-1, { ok: false }],
  ] as const)('checking the current address answered %s gives %j', async (code, outcome) => {
    const sent = service({ '/code/valid': code });
    expect(await api.checkIdentityCode(' 13800001111 ', ' 1234 ')).toEqual(outcome);
    const query = new URL(sent[0].url).searchParams;
    expect([query.get('type'), query.get('mobile'), query.get('code')]).toEqual([
      '2',
      '13800001111',
      '1234',
    ]);
  });

  it.each([
    ['email', '/v2/user/email/update', 200, { ok: true }],
    [
      'email',
      '/v2/user/email/update',
      -3003,
      { ok: false, field: 'newCode', message: 'Incorrect code' },
    ],
    [
      'email',
      '/v2/user/email/update',
      -1009,
      { ok: false, field: 'newValue', message: 'Email address already used' },
    ],
    [
      'mobile',
      '/user/mobile/update',
      -1009,
      { ok: false, field: 'newValue', message: 'Phone number already exists' },
    ],
    ['mobile', '/user/mobile/update', -1, { ok: false }],
  ] as const)(
    'changing the %s answered %s gives its outcome',
    async (kind, route, code, outcome) => {
      const sent = service({ [route]: code });
      const fresh = kind === 'email' ? ' new@b.example ' : ' 13900002222 ';
      expect(
        await api.changeAddress(kind, { oldValue: ' ', newValue: fresh, newCode: ' 4321 ' }),
      ).toEqual(outcome);
      expect(routes(sent)).toEqual([route]);
      // No current address: only the new pair goes, trimmed.
      const body = new URLSearchParams(sent[0].body as string);
      const field = kind === 'email' ? 'Email' : 'Mobile';
      expect(Object.fromEntries(body)).toEqual({
        [`new${field}`]: fresh.trim(),
        newCode: '4321',
      });
    },
  );
});
