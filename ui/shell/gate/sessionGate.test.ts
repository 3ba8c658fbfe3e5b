import { describe, expect, it, vi } from 'vitest';
import settings from '../../../config/settings.json';
import { adoptSessionToken, handOverToOpener, needsSignIn, signInAddress } from './sessionGate';

describe('the sign-in redirect rule', () => {
  it.each([
    ['/', true],
    ['/tag', true],
    ['/tag/reading', true],
    ['/highlights/all', true],
    ['/archive/all', true],
    ['/settings/account', true],
    ['/card', true],
    // The service refuses these itself; the gate leaves them alone.
    ['/inbox', false],
    ['/tagfilter', false],
    ['/cards', false],
    ['/signin', false],
    ['/share/abc', false],
  ])('%s → %s', (path, redirected) => {
    expect(needsSignIn(path)).toBe(redirected);
  });

  it('comes back to the whole address, encoded', () => {
    expect(signInAddress('vantu-app://localhost/tag?id=a&b=1')).toBe(
      '/signin?redirect_url=vantu-app%3A%2F%2Flocalhost%2Ftag%3Fid%3Da%26b%3D1',
    );
  });
});

describe('taking the session token', () => {
  it.each([
    { label: 'handed over', search: '?token=new', local: 'old', session: null, effective: 'new' },
    { label: 'kept for good', search: '', local: 'kept', session: 'window', effective: 'kept' },
    { label: 'this window only', search: '', local: null, session: 'window', effective: 'window' },
    { label: 'none', search: '?redirect_url=x', local: null, session: null, effective: null },
  ])('$label', ({ search, local, session, effective }) => {
    if (local) localStorage.setItem('token', local);
    if (session) sessionStorage.setItem('token', session);
    expect(adoptSessionToken(search)).toBe(effective);
    // A handed-over token outlives the window; a window-only one stays where it was.
    const persistent = search.includes('token') || local !== null;
    expect(localStorage.getItem('token')).toBe(persistent ? effective : null);
    expect(sessionStorage.getItem('token')).toBe(persistent ? null : effective);
  });
});

function popup({ search = '', pathname = '/', openerPath = '/' as string | Error, opened = true }) {
  const postMessage = vi.fn();
  const opener = {
    postMessage,
    get location() {
      if (openerPath instanceof Error) throw openerPath;
      return { pathname: openerPath };
    },
  };
  const close = vi.fn();
  const page = {
    opener: opened ? opener : null,
    location: { search, pathname, origin: 'https://service.example' },
    close,
  } as unknown as Window;
  return { page, postMessage, close };
}

describe('a pop-up handing its result to the opener', () => {
  it.each([
    [
      'sign-in with a token',
      { search: '?token=t1&autoLogin=true' },
      { type: 'signin', token: 't1', autoLogin: true },
    ],
    [
      'sign-in without autoLogin',
      { search: '?token=t1' },
      { type: 'signin', token: 't1', autoLogin: false },
    ],
    ['binding from the account page', { openerPath: '/settings/account' }, { type: 'bindAccount' }],
    [
      'integration binding',
      { pathname: '/settings/integrations', openerPath: new Error('cross-origin') },
      { type: 'bindIntegration' },
    ],
  ])('%s', (_, setup, message) => {
    const { page, postMessage, close } = popup(setup);
    expect(handOverToOpener(page)).toBe(true);
    expect(postMessage).toHaveBeenCalledWith(message, settings.host.assetOrigin);
    // The token goes to the interface's origins only, never to "*".
    expect(postMessage.mock.calls.map(([, origin]) => origin)).not.toContain('*');
    expect(close).toHaveBeenCalledOnce();
  });

  it.each([
    ['a main window', { opened: false, search: '?token=t1' }],
    ['a pop-up with nothing to tell', { openerPath: new Error('cross-origin') }],
  ])('%s stays open', (_, setup) => {
    const { page, postMessage, close } = popup(setup);
    expect(handOverToOpener(page)).toBe(false);
    expect(postMessage).not.toHaveBeenCalled();
    expect(close).not.toHaveBeenCalled();
  });
});
