import { afterEach, describe, expect, it, vi } from 'vitest';
import { appEvents } from './appEvents';
import { handlePopupMessage } from './popupMessages';

const service = 'http://127.0.0.1:4100';

// A message as the browser delivers it (jsdom cannot make a trusted one).
function message(data: unknown, { origin = service, trusted = true } = {}) {
  return { data, origin, isTrusted: trusted };
}

describe('handlePopupMessage', () => {
  afterEach(() => vi.restoreAllMocks());

  function observe() {
    const assign = vi.fn();
    vi.spyOn(window, 'location', 'get').mockReturnValue({
      ...window.location,
      origin: 'vantu-app://localhost',
      assign,
    });
    const events: string[] = [];
    const record = (type: string) => () => events.push(type);
    appEvents.on('BindAccount', record('BindAccount'));
    appEvents.on('BindIntegration', record('BindIntegration'));
    return { assign, events, stop: () => appEvents.all.clear() };
  }

  it.each([
    [
      'signed in',
      { type: 'signin', token: 't 1', autoLogin: false },
      'vantu-app://localhost/?token=t%201',
      [],
    ],
    [
      'signed in to stay',
      { type: 'signin', token: 't1', autoLogin: true },
      'vantu-app://localhost/?token=t1&autoLogin=true',
      [],
    ],
    ['sign-in without a token', { type: 'signin' }, undefined, []],
    ['account bound', { type: 'bindAccount' }, undefined, ['BindAccount']],
    ['integration bound', { type: 'bindIntegration' }, undefined, ['BindIntegration']],
    ['something else', { type: 'other', token: 't1' }, undefined, []],
    ['not an object', 'signin', undefined, []],
  ])('%s', (_, data, navigation, emitted) => {
    const { assign, events, stop } = observe();
    handlePopupMessage(message(data), service);
    expect(assign.mock.calls.map(([url]) => url)).toEqual(navigation ? [navigation] : []);
    expect(events).toEqual(emitted);
    stop();
  });

  it.each([
    ['another origin', { origin: 'https://evil.example' }],
    ['a script-made message', { trusted: false }],
  ])('ignores %s', (_, options) => {
    const { assign, events, stop } = observe();
    handlePopupMessage(message({ type: 'signin', token: 't1' }, options), service);
    handlePopupMessage(message({ type: 'bindAccount' }, options), service);
    expect(assign).not.toHaveBeenCalled();
    expect(events).toEqual([]);
    stop();
  });
});
