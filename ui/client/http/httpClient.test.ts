import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { clearToasts, fakeService, shownToasts } from '../../test/api';
import { setLanguage } from '../../presentation/i18n/translate';
import { packageToast } from '../../presentation/toast/toast';
import { RequestError } from './errors';
import { createHttpClient } from './httpClient';
import { clearToken, storeToken } from './session';
import { setupRequestClient } from './setup';

beforeAll(() => setLanguage('en'));
afterEach(clearToasts);

function installed() {
  const client = createHttpClient();
  client.install({ baseURL: 'http://svc/c/api' });
  localStorage.setItem('token', 'tok');
  return client;
}

describe('httpClient', () => {
  it('resolves with data on code 200, sending form bodies and the stored token', async () => {
    const sent = fakeService(() => ({ body: { code: 200, data: { token: 'n' } } }));
    await expect(installed().post('/api/login', { email: 'a@b', remember: true })).resolves.toEqual(
      { token: 'n' },
    );
    expect(sent[0]).toMatchObject({
      url: 'http://svc/c/api/api/login',
      body: 'email=a%40b&remember=true',
      headers: { Authorization: 'tok', 'Content-Type': 'application/x-www-form-urlencoded' },
    });
  });

  it.each([
    // code, toast
    [-4242, ['error', '-4242 System error']],
    [-2006, ['error', 'Incorrect account or password']],
    [-70003, ['warning', '请您先阅读并同意条款']],
    [-1006, undefined],
  ])('code %i throws RequestError after the handler ran', async (code, toast) => {
    fakeService(() => ({ body: { code, message: 'service text' } }));
    const failure = installed().get('/user/info', { a: 1 });
    await expect(failure).rejects.toEqual(new RequestError(code, 'service text'));
    expect(shownToasts(packageToast)).toEqual(toast ? [toast] : []);
  });

  it('reports a time-out as RequestTimeout with the limit in seconds', async () => {
    fakeService(() => 'hang');
    const failure = installed().post('/api/login', {}, { timeout: 0.02 });
    await expect(failure).rejects.toMatchObject({ code: -80001, message: 'timeout 0.02' });
    expect(shownToasts(packageToast)).toEqual([['error', 'Network error']]);
  });

  it('reads the envelope of an error status', async () => {
    fakeService(() => ({ status: 400, body: { code: -5000, message: 'bad' } }));
    await expect(installed().get('/x')).rejects.toMatchObject({ code: -5000 });
    expect(shownToasts(packageToast)).toEqual([['error', 'Invalid input, please try again']]);
  });
});

describe('the session token on httpClient requests', () => {
  it.each([
    ['local', () => localStorage.setItem('token', 'tok'), 'tok'],
    ['window only', () => sessionStorage.setItem('token', 'win'), 'win'],
    // The gate stores the token the desktop hands over after set-up has run.
    ['adopted after set-up', () => {}, 'late', () => storeToken('late', true)],
    ['none', () => {}, undefined],
  ])('%s', async (_, before, expected, after = () => {}) => {
    before();
    setupRequestClient({ baseURL: 'http://svc/c/api', interceptLink: () => {} });
    after();
    const sent = fakeService(() => ({ body: { code: 200, data: null } }));
    const { httpClient } = await import('./httpClient');
    await httpClient.get('/x');
    expect(sent[0].url).toBe('http://svc/c/api/x');
    expect(sent[0].headers.Authorization).toBe(expected);
  });

  it('stops sending a token once it is cleared', async () => {
    storeToken('gone', true);
    setupRequestClient({ baseURL: 'http://svc/c/api', interceptLink: () => {} });
    clearToken();
    const sent = fakeService(() => ({ body: { code: 200, data: null } }));
    const { httpClient } = await import('./httpClient');
    await httpClient.get('/x');
    expect(sent[0].headers.Authorization).toBeUndefined();
  });
});
