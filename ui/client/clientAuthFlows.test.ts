import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeService, type SentRequest } from '../test/api';
import {
  checkClientRequest,
  clientRequestOf,
  signInForClient,
  submitHandOver,
} from './clientAuthFlows';

const REQUEST = '?client_id=notes&redirect_uri=https%3A%2F%2Fnotes.example%2Fcb&state=s1';
const HAND_OVER =
  '<form method="post" action="https://notes.example/cb"><input type="hidden" name="code" value="c0de">' +
  '<input type="hidden" name="state" value="s1"><script>window.hacked = true</script>' +
  '<input type="text" name="extra" value="x"></form>';

let submitted: HTMLFormElement[];
beforeEach(() => {
  submitted = [];
  vi.spyOn(HTMLFormElement.prototype, 'submit').mockImplementation(function (
    this: HTMLFormElement,
  ) {
    submitted.push(this);
  });
  sessionStorage.clear();
});
afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

const fields = (form: HTMLFormElement) =>
  [...form.querySelectorAll('input')].map((input) => [input.type, input.name, input.value]);

describe('the request of another application', () => {
  it.each([
    ['', null],
    ['?client_id=notes', null],
    ['?redirect_uri=x', null],
    [
      REQUEST,
      {
        clientId: 'notes',
        redirectUri: 'https://notes.example/cb',
        state: 's1',
        challenge: undefined,
      },
    ],
    [
      '?client_id=n&redirect_uri=r&code_challenge=abc',
      {
        clientId: 'n',
        redirectUri: 'r',
        state: undefined,
        challenge: { codeChallenge: 'abc', codeChallengeMethod: 'S256' },
      },
    ],
  ])('%s reads as %j', (search, expected) => {
    expect(clientRequestOf(search)).toEqual(expected);
  });

  it('posts only the hand-over form’s address and hidden fields', () => {
    expect(submitHandOver(HAND_OVER)).toBe(true);
    expect(submitted).toHaveLength(1);
    const [form] = submitted;
    expect(form.action).toBe('https://notes.example/cb');
    expect(form.method).toBe('post');
    expect(form.acceptCharset).toBe('UTF-8');
    expect(fields(form)).toEqual([
      ['hidden', 'code', 'c0de'],
      ['hidden', 'state', 's1'],
    ]);
    expect(document.querySelector('script')).toBeNull();
    expect(submitHandOver('<p>no form</p>')).toBe(false);
  });
});

describe('checking the request', () => {
  const answer = (body: unknown) => fakeService(() => ({ body }));

  it('keeps a request that passes and names its application', async () => {
    const sent: SentRequest[] = answer({ code: 200, message: '', data: { clientName: 'Notes' } });
    expect(await checkClientRequest(REQUEST)).toEqual({ kind: 'passed', clientName: 'Notes' });
    expect(sessionStorage.getItem('vantu_signin_auth')).toBe(REQUEST);
    const url = new URL(sent[0].url);
    expect(url.pathname).toBe('/c/oauth2/valid');
    expect(Object.fromEntries(url.searchParams)).toEqual({
      clientId: 'notes',
      redirectUri: 'https://notes.example/cb',
    });
  });

  it.each([-2000, -2001])('forgets a request refused with %i', async (code) => {
    sessionStorage.setItem('vantu_signin_auth', '?old');
    answer({ code, message: 'Invalid', data: null });
    expect(await checkClientRequest(REQUEST)).toEqual({ kind: 'refused', code });
    expect(sessionStorage.getItem('vantu_signin_auth')).toBeNull();
  });

  it('hands a browser that consented before over at once', async () => {
    answer(HAND_OVER);
    expect(await checkClientRequest(REQUEST)).toEqual({ kind: 'handedOver' });
    expect(submitted).toHaveLength(1);
  });

  it('signs in with the password digest and the request, then hands over', async () => {
    const sent = answer(HAND_OVER);
    await signInForClient({ userName: ' r@example.org ', password: 'secret' }, REQUEST);
    expect(new URL(sent[0].url).pathname).toBe('/c/oauth2/login');
    expect(Object.fromEntries(new URLSearchParams(sent[0].body))).toEqual({
      userName: 'r@example.org',
      password: '5ebe2294ecd0e0f08eab7690d2a6ee69',
      clientId: 'notes',
      redirectUri: 'https://notes.example/cb',
      state: 's1',
    });
    expect(submitted).toHaveLength(1);
  });
});
