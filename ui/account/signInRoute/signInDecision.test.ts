import { describe, expect, it } from 'vitest';
import { decideSignIn } from './signInDecision';

const here = window.location.origin;

describe('what the sign-in paths show', () => {
  it.each([
    ['/signin', '', null, false, { kind: 'authPage', type: 'sign_in' }],
    ['/signup', '', null, false, { kind: 'authPage', type: 'sign_up' }],
    ['/password_reset', '', null, false, { kind: 'authPage', type: 'sign_up' }],
    ['/signup', '', 'tok', false, { kind: 'home' }],
    ['/password_reset', '', 'tok', false, { kind: 'home' }],
    ['/signin', '', 'tok', false, { kind: 'home' }],
    [
      '/signin',
      `?redirect_url=${encodeURIComponent(`${here}/tag?id=a`)}`,
      'tok',
      false,
      { kind: 'leave', to: `${here}/tag?id=a` },
    ],
    // Another site is never followed with a session.
    ['/signin', '?redirect_url=https%3A%2F%2Fevil.example%2F', 'tok', false, { kind: 'home' }],
    [
      '/signin',
      '?client_id=app&redirect_uri=https%3A%2F%2Fapp.example',
      'tok',
      false,
      { kind: 'clientAuth', form: 'signin' },
    ],
    ['/signup', '?client_id=app', null, true, { kind: 'clientAuth', form: 'signup' }],
    [
      '/password_reset',
      '?client_id=app',
      null,
      false,
      { kind: 'clientAuth', form: 'password_reset' },
    ],
  ] as const)('%s%s with token %s', (path, search, token, kept, decision) => {
    expect(decideSignIn(path, search, token, kept)).toEqual(decision);
  });
});
