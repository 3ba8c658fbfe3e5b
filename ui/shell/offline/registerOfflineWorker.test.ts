import { describe, expect, it, vi } from 'vitest';
import { registerOfflineWorker } from './registerOfflineWorker';

function pageAt(href: string, container: object | undefined) {
  const location = new URL(href) as unknown as Location;
  return { location, navigator: { serviceWorker: container } as unknown as Navigator };
}

function fakeContainer() {
  const registration = { addEventListener: vi.fn(), unregister: vi.fn(async () => true) };
  return {
    register: vi.fn(async () => registration),
    ready: Promise.resolve(registration),
    registration,
  };
}

describe('registerOfflineWorker', () => {
  it.each([
    ['the desktop scheme, which has no workers', 'vantu-app://localhost/inbox'],
    ['a page from another origin', 'https://elsewhere.example/inbox'],
    ['the development server on another port', 'http://127.0.0.1:3001/inbox'],
  ])('leaves %s alone', async (_, href) => {
    const container = fakeContainer();
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    await registerOfflineWorker(pageAt(href, container), vi.fn());
    expect(container.register).not.toHaveBeenCalled();
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('does nothing where the browser has no workers', async () => {
    await expect(
      registerOfflineWorker(pageAt('http://127.0.0.1:3000/', undefined), vi.fn()),
    ).resolves.toBeUndefined();
  });

  it.each([
    ['a script', 200, 'text/javascript', true],
    ['a missing worker', 404, 'text/plain', false],
    ['the start page in its place', 200, 'text/html', false],
  ])(
    'on the development server, %s decides between registering and clearing',
    async (_, status, type, registers) => {
      const container = fakeContainer();
      const reload = vi.fn();
      const fetchSpy = vi
        .spyOn(globalThis, 'fetch')
        .mockResolvedValue(new Response('', { status, headers: { 'content-type': type } }));
      await registerOfflineWorker(pageAt('http://127.0.0.1:3000/inbox', container), reload);
      expect(fetchSpy).toHaveBeenCalledWith('/service-worker.js', {
        headers: { 'Service-Worker': 'script' },
      });
      expect(container.register).toHaveBeenCalledTimes(registers ? 1 : 0);
      expect(container.registration.unregister).toHaveBeenCalledTimes(registers ? 0 : 1);
      expect(reload).toHaveBeenCalledTimes(registers ? 0 : 1);
    },
  );

  it('a network failure on the development server only logs', async () => {
    const container = fakeContainer();
    vi.spyOn(globalThis, 'fetch').mockRejectedValue(new TypeError('offline'));
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    const reload = vi.fn();
    await registerOfflineWorker(pageAt('http://127.0.0.1:3000/', container), reload);
    expect(container.register).not.toHaveBeenCalled();
    expect(reload).not.toHaveBeenCalled();
    expect(log).toHaveBeenCalled();
  });
});
