import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiBaseURL } from '../client';
import { BRIDGE_OPERATIONS } from './bridgeOperations';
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

describe('the embedded library session', () => {
  it('tells the host about a sign-out and asks it for the owner', async () => {
    const { calls } = fakeHost(async (op) =>
      op === 'session.openLocalLibrary' ? 'owner-token' : op === 'session.hasLocalLibrary',
    );
    await desktopBridge.session.signedOut();
    expect(await desktopBridge.session.hasLocalLibrary()).toBe(true);
    expect(await desktopBridge.session.openLocalLibrary()).toBe('owner-token');
    expect(calls.map(([op]) => op)).toEqual([
      'session.signedOut',
      'session.hasLocalLibrary',
      'session.openLocalLibrary',
    ]);
  });

  it('goes back to the own library from another service (the host answers null)', async () => {
    fakeHost(async () => null);
    expect(await desktopBridge.session.openLocalLibrary()).toBeNull();
  });

  it('has no local library outside the desktop app', async () => {
    expect(await desktopBridge.session.hasLocalLibrary()).toBe(false);
    await expect(desktopBridge.session.openLocalLibrary()).rejects.toThrow('desktop app');
  });
});

describe('the operation list shared with the host', () => {
  it('every operation the page calls is one the host lists', async () => {
    const { calls } = fakeHost();
    const win = desktopBridge.getCurrentWindow();
    // The updater's calls settle on host events, which this host never sends.
    void desktopBridge.updater.checkUpdate();
    void desktopBridge.updater.installUpdate();
    await Promise.allSettled([
      ...Object.values(win).map((operation) => operation()),
      desktopBridge.open('https://example.org'),
      ...Object.values(desktopBridge.session).map((operation) => operation()),
      desktopBridge.library.state(),
      desktopBridge.library.connect('http://192.168.1.5:4100', 'http://192.168.1.5:4101'),
      desktopBridge.library.useLocal(),
    ]);
    const called = new Set(calls.map(([op]) => op));
    expect([...called].filter((op) => !BRIDGE_OPERATIONS.includes(op))).toEqual([]);
    // And nothing the host lists is left without a caller.
    expect(BRIDGE_OPERATIONS.filter((op) => !called.has(op))).toEqual([]);
  });
});

describe('updater', () => {
  const json = (value: unknown) => JSON.stringify(value);
  const offer = { version: '0.3.0', date: '2026-12-01T10:00:00Z', body: 'Faster' };

  it.each([
    {
      name: 'a newer version',
      events: [['updateAvailable', offer]],
      outcome: { shouldUpdate: true, manifest: offer },
    },
    {
      name: 'up to date',
      events: [['updateStatus', { status: 'UPTODATE', error: null }]],
      outcome: { shouldUpdate: false },
    },
    {
      name: 'a failed check',
      events: [['updateStatus', { status: 'ERROR', error: 'the manifest has no entry' }]],
      error: 'the manifest has no entry',
    },
  ])('checkUpdate settles on $name and stops listening', async ({ events, outcome, error }) => {
    const host = fakeHost();
    const checked = desktopBridge.updater.checkUpdate();
    expect(host.calls).toEqual([['updater.check', undefined]]);
    for (const [event, payload] of events) host.emit(event as string, json(payload));
    if (error) await expect(checked).rejects.toThrow(error);
    else await expect(checked).resolves.toEqual(outcome);
    expect(host.subscribers()).toBe(0);
  });

  it('installUpdate waits through the download for the end', async () => {
    const host = fakeHost();
    let settled = false;
    const installed = desktopBridge.updater.installUpdate().then(() => (settled = true));
    host.emit('updateStatus', json({ status: 'PENDING', error: null }));
    host.emit('downloadProgress', json({ chunkLength: 10, contentLength: 100 }));
    host.emit('updateStatus', json({ status: 'DOWNLOADED', error: null }));
    await Promise.resolve();
    expect(settled).toBe(false);
    host.emit('updateStatus', json({ status: 'DONE', error: null }));
    await installed;
    expect(host.calls).toEqual([['updater.install', undefined]]);
    expect(host.subscribers()).toBe(0);
  });

  it('installUpdate rejects with the reason a package is refused', async () => {
    const host = fakeHost();
    const installed = desktopBridge.updater.installUpdate();
    host.emit('updateStatus', json({ status: 'PENDING', error: null }));
    host.emit(
      'updateStatus',
      json({ status: 'ERROR', error: 'the package does not match its signature' }),
    );
    await expect(installed).rejects.toThrow('the package does not match its signature');
    expect(host.subscribers()).toBe(0);
  });
});
