import { describe, expect, inject, it, vi } from 'vitest';
import {
  CreateAPIKey,
  DeleteAPIKey,
  ReadAPIKey,
  RequestError,
  UpdateNickName,
  getUserInfo,
  signIn,
  signOut,
  storeToken,
  user,
} from '../client';
import { leavePage, readToken } from '../client/http/session';
import { codeOfReply, dataOf, newUser } from './library';
import { lastCode } from './outbox.mjs';

// jsdom cannot navigate; where the flows send the window is what is checked.
vi.mock('../client/http/session', async (original) => ({
  ...(await original<typeof import('../client/http/session')>()),
  leavePage: vi.fn(),
}));

describe('accounts', () => {
  it('signs in by password, reads and changes the account, manages the API key, signs out', async () => {
    const account = newUser('accounts');

    const form = { userName: account.email, password: account.password, autoLogin: true };
    expect((await signIn(form, '')).data.code).toBe(200);
    const token = localStorage.getItem('token');
    expect(token).toMatch(/^[0-9a-f]{64}$/);
    expect(leavePage).toHaveBeenLastCalledWith(`${window.location.origin}/inbox`);

    expect(await getUserInfo()).toMatchObject({
      code: 200,
      data: { id: account.id, email: account.email, password: '1' },
    });
    await dataOf(UpdateNickName('Ada'));
    expect((await getUserInfo()).data.nickName).toBe('Ada');

    expect(await dataOf(ReadAPIKey())).toBeNull();
    const key = await dataOf(CreateAPIKey());
    expect(key).toMatch(/^vk_[0-9a-f]{64}$/);
    expect(await dataOf(ReadAPIKey())).toBe(key);
    await dataOf(DeleteAPIKey());
    expect(await dataOf(ReadAPIKey())).toBeNull();

    await signOut();
    expect(readToken()).toBeNull();
    // The service has forgotten the session too: the old token is refused.
    storeToken(token!, true);
    expect((await getUserInfo()).code).toBe(-1004);
  });

  it('refuses a wrong password on both sign-in routes and stores no token', async () => {
    const account = newUser('wrong-password');

    const form = { userName: account.email, password: 'not-it', autoLogin: true };
    expect(await codeOfReply(signIn(form, ''))).toBe(-1001);
    await expect(user.loginWithPassword(account.email, 'not-it')).rejects.toEqual(
      expect.objectContaining<Partial<RequestError>>({ code: -2006 }),
    );
    expect(readToken()).toBeNull();
  });

  it('signs in with a code sent by e-mail, read from the outbox', async () => {
    const account = newUser('code');
    await user.getVerificationCode(account.email);
    const code = lastCode(inject('serviceData'), account.email);
    expect(code).toMatch(/^\d+$/);

    const wrong = code === '000000' ? '111111' : '000000';
    await expect(user.login(account.email, wrong)).rejects.toBeInstanceOf(RequestError);
    const { token } = await user.login(account.email, code!);
    storeToken(token, false);
    expect(await getUserInfo()).toMatchObject({ code: 200, data: { id: account.id } });
    // A code signs in once.
    await expect(user.login(account.email, code!)).rejects.toBeInstanceOf(RequestError);
  });
});
