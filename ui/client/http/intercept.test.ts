import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearToasts, fakeService, shownToasts } from '../../test/api';
import { setLanguage } from '../../presentation/i18n/translate';
import { resolveEnvironment } from '../environment';
import settings from '../../../config/settings.json';
import { createApiClient, createStreamClient } from './apiClient';
import { isCancelled } from './errors';
import { isSuccess, type ApiReply } from './envelope';
import { signInPageURL } from './intercept';
import { onOwnWrite } from './ownWrites';
import { leavePage } from './session';

vi.mock('./session', async (original) => ({
  ...(await original<typeof import('./session')>()),
  leavePage: vi.fn(),
}));

const left = vi.mocked(leavePage);

beforeAll(() => setLanguage('en'));
beforeEach(() => left.mockClear());
afterEach(clearToasts);

describe('isSuccess', () => {
  const reply = (status: number, data: unknown) =>
    ({ status, statusText: '', headers: new Headers(), data }) as ApiReply;
  it.each([
    ['201 without envelope', reply(201, ''), true],
    ['code 200', reply(200, { code: 200 }), true],
    ['error code', reply(200, { code: -1 }), false],
    ['no body', reply(200, undefined), false],
    ['bare envelope', { code: 200, message: '', data: null }, true],
  ])('%s', (_, value, expected) => {
    expect(isSuccess(value)).toBe(expected);
  });
});

describe('reply codes', () => {
  it.each([
    // client, body, toasts, signs out
    ['api', { data: 1 }, [], false],
    ['api', { code: 0, message: 'x' }, [], false],
    ['api', { code: 200 }, [], false],
    ['api', { code: -1006, message: 'gone' }, [], true],
    [
      'api',
      { code: 1000, message: 'Signed in elsewhere' },
      [['error', 'Signed in elsewhere']],
      true,
    ],
    ['stream', { code: 1000, message: 'Signed in elsewhere' }, [], true],
    ['api', { code: -4242, message: 'Service says no' }, [['error', 'Service says no']], false],
    ['stream', { code: -4242, message: 'Service says no' }, [], false],
    ['api', { code: -1012 }, [['error', 'This folder name already exists.']], false],
    ['stream', { code: -1012 }, [['error', 'This folder name already exists.']], false],
    ['api', { code: -3090 }, [['warning', 'OpenAI error, please try again later']], false],
    ['api', { code: -1009, message: 'taken' }, [], false],
  ] as const)('%s client, %j', async (kind, body, toasts, signsOut) => {
    fakeService(() => ({ body }));
    const client = kind === 'api' ? createApiClient() : createStreamClient();
    await client.get('/x');
    expect(shownToasts()).toEqual(toasts);
    expect(left).toHaveBeenCalledTimes(signsOut ? 1 : 0);
  });

  it('announces an expired session once and leaves the page once', async () => {
    localStorage.setItem('token', 't');
    localStorage.setItem('vantu_bookmark_layout', 'list');
    sessionStorage.setItem('token', 's');
    fakeService(() => ({ body: { code: -1005, message: 'expired' } }));
    const client = createApiClient();
    await Promise.all([client.get('/a'), client.get('/b'), client.post('/c', {})]);
    expect(shownToasts()).toEqual([
      ['error', 'Your login information has expired, please log in again.'],
    ]);
    expect(left).toHaveBeenCalledTimes(1);
    expect(left.mock.calls[0][0]).toBe(signInPageURL());
    expect(localStorage.length + sessionStorage.length).toBe(0);
  });

  it.each([
    // target, run-time service origin, sign-in page
    ['desktop', undefined, 'http://localhost:3000/signin'],
    ['desktop', 'http://127.0.0.1:8123', 'http://localhost:3000/signin'],
    ['web', undefined, 'https://cn.vantu.example/my/signin'],
    ['web', 'http://127.0.0.1:8123', 'http://127.0.0.1:8123/my/signin'],
  ])('a %s build served with service %s signs in at %s', (target, serviceOrigin, page) => {
    history.replaceState(null, '', '/card/7?from=inbox');
    const env = resolveEnvironment({ ...settings, target }, { serviceOrigin });
    expect(signInPageURL(env)).toBe(
      `${page}?redirect_url=${encodeURIComponent('http://localhost:3000/card/7?from=inbox')}`,
    );
  });

  it('hands a "safe" request its reply without toast or sign-out', async () => {
    fakeService(() => ({ body: { code: -1005, message: 'expired' } }));
    const reply = await createApiClient().get('/group/list', { auth: 'safe' });
    expect(reply.data.code).toBe(-1005);
    expect(shownToasts()).toEqual([]);
    expect(left).not.toHaveBeenCalled();
  });
});

describe('request headers', () => {
  it.each([
    // local token, session token, path, expected Authorization
    [null, null, '/user/info', undefined],
    ['L', 'S', '/user/info', 'L'],
    [null, 'S', '/user/info', 'S'],
    ['L', null, '/api/login', undefined],
  ])('local %s, session %s, %s → %s', async (local, session, path, expected) => {
    if (local) localStorage.setItem('token', local);
    if (session) sessionStorage.setItem('token', session);
    const sent = fakeService(() => ({ body: { code: 200 } }));
    await createApiClient().get(path);
    expect(sent[0].headers.Authorization).toBe(expected);
  });

  it('uses the base URL override of one call', async () => {
    const sent = fakeService(() => ({ body: { code: 200 } }));
    await createApiClient().request('/oauth2/login', { baseURL: '/c', method: 'POST', data: {} });
    expect(sent[0].url).toBe('/c/oauth2/login');
  });

  it('sends GET parameters as the query and POST bodies as forms', async () => {
    const sent = fakeService(() => ({ body: { code: 200 } }));
    const client = createApiClient();
    await client.get('/idMap/newId', { params: { oldId: 'a b', type: 'card' } });
    await client.post('/x', { ids: 'a,b', star: true });
    expect(sent[0].url).toBe('https://cn.vantu.example/c/api/idMap/newId?oldId=a%20b&type=card');
    expect(sent[1].body).toBe('ids=a%2Cb&star=true');
    expect(sent[1].headers['Content-Type']).toBe('application/x-www-form-urlencoded');
  });
});

describe('cancel keys', () => {
  it('a newer request with the same key cancels the pending one', async () => {
    let calls = 0;
    fakeService(() => (++calls === 1 ? 'hang' : { body: { code: 200, data: 'second' } }));
    const client = createApiClient();
    const key = '/search_engine/my/aisearch/preview';
    const first = client.post(key, {}, { cancelKey: key });
    const second = client.post(key, {}, { cancelKey: key });
    await expect(first).rejects.toSatisfy(isCancelled);
    expect((await second).data.data).toBe('second');
    expect(shownToasts()).toEqual([]);
  });
});

describe('own writes announced to the change poll', () => {
  it.each([
    ['a successful POST is accepted', 'POST', { code: 200 }, [true]],
    ['a failed POST is not', 'POST', { code: -1012 }, [false]],
    ['a GET is no write', 'GET', { code: 200 }, []],
  ])('%s', async (_, method, body, expected) => {
    const heard: boolean[] = [];
    const stop = onOwnWrite((accepted) => heard.push(accepted));
    fakeService(() => ({ body }));
    const client = createApiClient();
    await (method === 'POST' ? client.post('/x', {}) : client.get('/x'));
    stop();
    expect(heard).toEqual(expected);
  });
});

describe('transport failures', () => {
  it('reject without toast and are logged once until a good reply', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    let status = 500;
    fakeService(() => ({ status, body: 'oops' }));
    const client = createApiClient();
    await expect(client.get('/a')).rejects.toThrow();
    await expect(client.get('/b')).rejects.toThrow();
    expect(log).toHaveBeenCalledTimes(1);
    expect(log).toHaveBeenCalledWith(
      'A server error occurred. Please check the server and try again.',
    );
    status = 200;
    fakeService(() => ({ body: { code: 200 } }));
    await client.get('/c');
    fakeService(() => ({ status: 502 }));
    await expect(client.get('/d')).rejects.toThrow();
    expect(log).toHaveBeenCalledTimes(2);
    expect(shownToasts()).toEqual([]);
  });
});
