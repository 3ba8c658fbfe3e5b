import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiBaseURL } from '../client';
import { desktopBridge } from './desktopBridge';

/** A stand-in for the host: records calls, answers them, and can send events. */
function fakeHost(
  answer: (op: string, args?: Record<string, unknown>) => Promise<unknown> = async () => null,
) {
  const calls: Array<[string, Record<string, unknown> | undefined]> = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const host: VantuHost = {
    call(op, args) {
      calls.push([op, args]);
      return answer(op, args);
    },
    listen(event, listener) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event)!.add(listener);
      return () => listeners.get(event)!.delete(listener);
    },
  };
  window.__VANTU_HOST__ = host;
  const emit = (event: string, payload?: unknown) =>
    listeners.get(event)?.forEach((l) => l(payload));
  const subscribers = () => [...listeners.values()].reduce((n, set) => n + set.size, 0);
  return { calls, emit, subscribers };
}

afterEach(() => {
  delete window.__VANTU_HOST__;
  vi.restoreAllMocks();
});

describe('window operations and links', () => {
  it('sends each operation to the host', async () => {
    const { calls } = fakeHost(async (op) => (op === 'window.isMaximized' ? true : null));
    const win = desktopBridge.getCurrentWindow();
    await win.minimize();
    await win.maximize();
    await win.unmaximize();
    expect(await win.isMaximized()).toBe(true);
    await win.startDragging();
    await win.setFocus();
    await win.close();
    await desktopBridge.open('mailto:someone@example.com');
    expect(calls).toEqual([
      ['window.minimize', undefined],
      ['window.maximize', undefined],
      ['window.unmaximize', undefined],
      ['window.isMaximized', undefined],
      ['window.startDragging', undefined],
      ['window.setFocus', undefined],
      ['window.close', undefined],
      ['open', { url: 'mailto:someone@example.com' }],
    ]);
  });

  it('rejects what the host refuses, and everything outside the desktop app', async () => {
    fakeHost(async () => {
      throw new Error('refused to open a link of this kind');
    });
    await expect(desktopBridge.open('javascript:alert(1)')).rejects.toThrow('refused');
    delete window.__VANTU_HOST__;
    await expect(desktopBridge.getCurrentWindow().isMaximized()).rejects.toThrow('desktop app');
    expect(desktopBridge.listen('scheme-request-received', () => {})).toBeTypeOf('function');
  });
});

describe('updater', () => {
  let host: ReturnType<typeof fakeHost>;
  beforeEach(() => {
    host = fakeHost();
  });

  it.each([
    [
      'a newer version',
      () => host.emit('updateAvailable', { version: '0.3.0' }),
      { shouldUpdate: true, manifest: { version: '0.3.0' } },
    ],
    [
      'up to date',
      () => host.emit('updateStatus', { status: 'UPTODATE' }),
      { shouldUpdate: false },
    ],
  ])('check finds %s and unsubscribes', async (_, answer, expected) => {
    const check = desktopBridge.updater.checkUpdate();
    expect(host.calls).toEqual([['emit', { event: 'checkRequest' }]]);
    answer();
    await expect(check).resolves.toEqual(expected);
    expect(host.subscribers()).toBe(0);
  });

  it('check and install reject with the host error', async () => {
    const check = desktopBridge.updater.checkUpdate();
    host.emit('updateStatus', { status: 'PENDING' });
    host.emit('updateStatus', { status: 'ERROR', error: 'no network' });
    await expect(check).rejects.toThrow('no network');

    const install = desktopBridge.updater.installUpdate();
    host.emit('updateStatus', { status: 'ERROR', error: 'bad signature' });
    await expect(install).rejects.toThrow('bad signature');
    expect(host.subscribers()).toBe(0);
  });

  it('install resolves when done', async () => {
    const install = desktopBridge.updater.installUpdate();
    host.emit('updateStatus', { status: 'DOWNLOADED' });
    host.emit('updateStatus', { status: 'DONE' });
    await expect(install).resolves.toBeUndefined();
  });
});

describe('pop-up windows', () => {
  it.each([
    ['google', 480],
    ['weibo', 640],
  ])('opens %s sign-in %i wide with its opener', (provider, width) => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    desktopBridge.openThirdPartyAuth(provider, 'bind:a&b');
    expect(open).toHaveBeenCalledWith(
      `${apiBaseURL()}/${provider}/login?state=bind%3Aa%26b`,
      '_blank',
      `width=${width},height=640`,
    );
  });

  it('opens an integration binding 480 x 640', () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    desktopBridge.openIntegrationBinding('https://auth.example/notion');
    expect(open).toHaveBeenCalledWith(
      'https://auth.example/notion',
      '_blank',
      'width=480,height=640',
    );
  });
});
