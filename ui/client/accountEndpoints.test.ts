import { beforeAll, describe, expect, it, vi } from 'vitest';
import { expectRequest, fakeService, type RequestCase } from '../test/api';
import * as api from './index';

const SECRET = '5ebe2294ecd0e0f08eab7690d2a6ee69'; // md5("secret")
const NEW = 'a7d35961f1e15835b3f135513bfa17d1'; // md5("new-pass1")
const OLD = '149603e6c03516362a8da23f624db945'; // md5("old")
const captcha = { ticket: 'tk', randstr: '@rs' };

// The shared package's client is installed at start-up; the tests install the same base.
beforeAll(() => api.httpClient.install({ baseURL: api.apiBaseURL() }));

describe('password digest', () => {
  it.each([
    ['secret', SECRET],
    // UTF-8 bytes, not UTF-16 code units or Latin-1
    ['密码 ünï', '78131becf55f84d56064d761074fdb7c'],
    ['', 'd41d8cd98f00b204e9800998ecf8427e'],
  ])('%j', (password, digest) => {
    expect(api.digestPassword(password)).toBe(digest);
  });
});

describe('account field', () => {
  it.each([
    ['13800138000', { mobile: '13800138000' }],
    ['1380013800', { email: '1380013800' }], // 10 characters
    ['138001380001', { email: '138001380001' }], // 12 characters
    ['23800138000', { email: '23800138000' }],
    ['1abcdefghij', { mobile: '1abcdefghij' }], // digits are not checked
    ['a@b.example', { email: 'a@b.example' }],
  ])('%s', (account, field) => {
    expect(api.accountField(account)).toEqual(field);
  });
});

describe('shared package user namespace requests', () => {
  it.each<RequestCase>([
    [
      'e-mail code',
      () => api.user.getVerificationCode('a@b.example'),
      'POST /quickLogin/code',
      { email: 'a@b.example' },
    ],
    [
      'mobile code with the captcha',
      () => api.user.getVerificationCode('13800138000', captcha),
      'POST /quickLogin/code',
      { mobile: '13800138000', ticket: 'tk', randstr: '@rs' },
    ],
    [
      'code sign-in by e-mail',
      () => api.user.login('a@b.example', '1234'),
      'POST /quickLogin',
      { email: 'a@b.example', code: '1234' },
    ],
    [
      'code sign-in by mobile',
      () => api.user.login('13800138000', '1234'),
      'POST /quickLogin',
      { mobile: '13800138000', code: '1234' },
    ],
    [
      'password sign-in, digested',
      () => api.user.loginWithPassword('a@b.example', 'secret'),
      'POST /v2/login',
      { userName: 'a@b.example', password: SECRET },
    ],
    [
      'reset code',
      () => api.user.getForgetPasswordCode('13800138000'),
      'GET /password/forget',
      { userName: '13800138000' },
    ],
    [
      'reset code check sends a mobile number as email',
      () => api.user.verifyForgetPasswordCode('13800138000', '1234'),
      'GET /code/valid',
      { email: '13800138000', code: '1234', type: '2' },
    ],
    [
      'reset, digested',
      () => api.user.resetPassword('a@b.example', 'new-pass1', '1234'),
      'POST /v2/password/reset',
      { userName: 'a@b.example', newPassword: NEW, code: '1234' },
    ],
  ])('%s', expectRequest);

  it('a mobile code without the captcha is not requested', async () => {
    const sent = fakeService(() => ({ body: { code: 200, data: null } }));
    await expect(api.user.getVerificationCode('13800138000')).rejects.toThrow(/captcha/);
    expect(sent).toHaveLength(0);
  });

  it('a code sign-in gives up after 10 s with RequestTimeout', async () => {
    fakeService(() => 'hang');
    vi.useFakeTimers();
    try {
      const login = api.user.login('a@b.example', '1234');
      const outcome = expect(login).rejects.toMatchObject({ code: api.ClientCode.RequestTimeout });
      await vi.advanceTimersByTimeAsync(10_000);
      await outcome;
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('workspace account module requests', () => {
  it.each<RequestCase>([
    [
      'sign-in, digested',
      () => api.SignInAccount({ userName: 'a@b.example', password: 'secret', autoLogin: true }),
      'POST /login',
      { userName: 'a@b.example', password: SECRET, autoLogin: 'true' },
    ],
    [
      'registration by e-mail, password as typed',
      () =>
        api.SignUpAccount({
          nickName: 'Ann',
          password: 'secret',
          code: '1234',
          account: 'a@b.example',
        }),
      'POST /v2/register',
      { nickName: 'Ann', password: 'secret', code: '1234', email: 'a@b.example' },
    ],
    [
      'registration by mobile',
      () =>
        api.SignUpAccount({
          nickName: 'Ann',
          password: 'secret',
          code: '1234',
          account: '13800138000',
        }),
      'POST /v2/register',
      { nickName: 'Ann', password: 'secret', code: '1234', mobile: '13800138000' },
    ],
    [
      'sign-up code by e-mail, with the captcha',
      () => api.FetchSignUpCaptcha('a@b.example', captcha),
      'POST /v2/register/code',
      { email: 'a@b.example', ticket: 'tk', randstr: '@rs' },
    ],
    [
      'sign-up code by mobile',
      () => api.FetchSignUpCaptcha('13800138000', captcha),
      'POST /v2/register/code',
      { mobile: '13800138000', ticket: 'tk', randstr: '@rs' },
    ],
    [
      'code check for sign-up',
      () => api.ValidateCaptcha({ type: 1, code: '1234', account: 'a@b.example' }),
      'GET /code/valid',
      { type: '1', code: '1234', email: 'a@b.example' },
    ],
    [
      'code check for a reset by mobile',
      () => api.ValidateCaptcha({ type: 2, code: '1234', account: '13800138000' }),
      'GET /code/valid',
      { type: '2', code: '1234', mobile: '13800138000' },
    ],
    [
      'reset code',
      () => api.FetchPasswordResetCaptcha('a@b.example'),
      'GET /password/forget',
      { userName: 'a@b.example' },
    ],
    [
      'reset, password as typed',
      () => api.ResetPassword({ userName: 'a@b.example', code: '1234', newPassword: 'new-pass1' }),
      'POST /password/reset',
      { userName: 'a@b.example', code: '1234', newPassword: 'new-pass1' },
    ],
    [
      'client authorisation check, under /c',
      () => api.AuthValidate('app-1', 'https://app.example/cb'),
      'GET /c/oauth2/valid',
      { clientId: 'app-1', redirectUri: 'https://app.example/cb' },
    ],
    [
      'client authorisation sign-in, digested',
      () =>
        api.AuthAccount({
          userName: 'a@b.example',
          password: 'secret',
          clientId: 'app-1',
          redirectUri: 'https://app.example/cb',
          state: 's1',
        }),
      'POST /c/oauth2/login',
      {
        userName: 'a@b.example',
        password: SECRET,
        clientId: 'app-1',
        redirectUri: 'https://app.example/cb',
        state: 's1',
      },
    ],
    [
      'client authorisation sign-in without state',
      () =>
        api.AuthAccount({
          userName: 'a@b.example',
          password: 'secret',
          clientId: 'app-1',
          redirectUri: 'https://app.example/cb',
        }),
      'POST /c/oauth2/login',
      {
        userName: 'a@b.example',
        password: SECRET,
        clientId: 'app-1',
        redirectUri: 'https://app.example/cb',
      },
    ],
    ['user info', () => api.getUserInfo(), 'GET /userInfo', {}],
    ['display name', () => api.UpdateNickName('Ann'), 'POST /user/update', { nickName: 'Ann' }],
    [
      'change password, both digested',
      () => api.UpdateUserPassword('old', 'new-pass1'),
      'POST /user/password',
      { oldPassword: OLD, password: NEW },
    ],
    [
      'first password, digested',
      () => api.SetupUserPassword('new-pass1'),
      'POST /password/new',
      { password: NEW },
    ],
    [
      'e-mail change code to the current address',
      () => api.FetchUpdateEmailCaptcha('a@b.example', true),
      'GET /email/update/code',
      { email: 'a@b.example', firstStep: 'true' },
    ],
    [
      'mobile change code to the new number',
      () => api.FetchUpdateMobileCaptcha('13800138000', false),
      'GET /mobile/update/code',
      { mobile: '13800138000', firstStep: 'false' },
    ],
    [
      'e-mail change with both pairs',
      () =>
        api.UpdateUserEmail({
          oldEmail: 'a@b.example',
          oldCode: '1111',
          newEmail: 'c@d.example',
          newCode: '2222',
        }),
      'POST /v2/user/email/update',
      { oldEmail: 'a@b.example', oldCode: '1111', newEmail: 'c@d.example', newCode: '2222' },
    ],
    [
      'first e-mail address',
      () => api.UpdateUserEmail({ newEmail: 'c@d.example', newCode: '2222' }),
      'POST /v2/user/email/update',
      { newEmail: 'c@d.example', newCode: '2222' },
    ],
    [
      'mobile change',
      () =>
        api.UpdateUserMobile({
          oldMobile: '13800138000',
          oldCode: '1111',
          newMobile: '13900139000',
          newCode: '2222',
        }),
      'POST /user/mobile/update',
      { oldMobile: '13800138000', oldCode: '1111', newMobile: '13900139000', newCode: '2222' },
    ],
    ['unbind WeChat', () => api.UnBindWechat(), 'POST /weixin/unbind', {}],
    ['unbind Weibo', () => api.UnBindWeibo(), 'POST /weibo/unbindLinnk', {}],
    ['unbind Apple', () => api.UnBindApple(), 'POST /apple/unbind', {}],
    ['unbind Google', () => api.UnBindGoogle(), 'POST /google/unbind', {}],
    ['API key', () => api.ReadAPIKey(), 'GET /user/apiKey', {}],
    ['new API key', () => api.CreateAPIKey(), 'POST /user/createApiKey', {}],
    ['API key off', () => api.DeleteAPIKey(), 'POST /user/closeApiKey', {}],
    [
      'delete account',
      () => api.DeleteUserByUserName('Ann B'),
      'POST /v2/user/delete',
      { userName: 'Ann B' },
    ],
    ['sign out', () => api.SignOutAccount(), 'POST /logout', {}],
  ])('%s', expectRequest);

  it.each([
    ['/login', () => api.SignInAccount({ userName: 'a', password: 'b', autoLogin: false })],
    [
      '/c/oauth2/login',
      () => api.AuthAccount({ userName: 'a', password: 'b', clientId: 'c', redirectUri: 'd' }),
    ],
  ])('%s goes out without a stale token', async (_, call) => {
    localStorage.setItem('token', 'stale');
    const sent = fakeService(() => ({ body: { code: 200, data: null } }));
    await call();
    expect(sent[0].headers.Authorization).toBeUndefined();
  });
});

describe('provider sign-in and binding', () => {
  const stateOf = (url: string) =>
    JSON.parse(atob(new URL(url).searchParams.get('state') ?? '')) as Record<string, unknown>;

  it.each([
    [
      'wechat',
      undefined,
      undefined,
      '/weixin/login',
      { redirectUrl: window.location.origin, redirectToWeb: false },
    ],
    [
      'apple',
      'https://cn.vantu.example/my/inbox',
      undefined,
      '/apple/login',
      { redirectUrl: 'https://cn.vantu.example/my/inbox', redirectToWeb: false },
    ],
    [
      'google',
      'https://cn.vantu.example/my',
      'safari',
      '/google/login',
      { redirectUrl: 'Vantu-Safari://login', redirectToWeb: false },
    ],
  ] as const)('sign-in with %s', (provider, redirect, client, path, state) => {
    const url = api.providerLoginURL(provider, api.signInState(redirect, client));
    expect(url.startsWith(`${api.apiBaseURL()}${path}?state=`)).toBe(true);
    expect(stateOf(url)).toEqual(state);
  });

  it('binding carries the stored token, the window-only one when no persistent one exists', () => {
    sessionStorage.setItem('token', 'tok-1');
    expect(api.bindingState()).toBe('eyJBdXRob3JpemF0aW9uIjoidG9rLTEifQ==');
    localStorage.setItem('token', 'tok-2');
    expect(JSON.parse(atob(api.bindingState()))).toEqual({ Authorization: 'tok-2' });
  });

  it('a state with "+" or "/" survives the query', () => {
    // "?>?" encodes to Base64 with "+" and "/".
    const state = api.signInState('https://cn.vantu.example/?>?>');
    expect(state).toMatch(/[+/]/);
    const url = api.providerLoginURL('weibo', state);
    expect(new URL(url).searchParams.get('state')).toBe(state);
  });
});
