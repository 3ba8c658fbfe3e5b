import settings from '../../../config/settings.json';

const WORKER_URL = '/service-worker.js';

/** Where the interface itself is served: the host's asset origin, or the development server. */
const INTERFACE_ORIGINS = [settings.host.assetOrigin, new URL(settings.host.devServer).origin];

const isDevelopmentHost = (hostname: string) =>
  hostname === 'localhost' || hostname === '[::1]' || /^127(\.\d{1,3}){3}$/.test(hostname);

/** Reloads once a newer worker has installed behind one already in control, for the new assets. */
async function register(container: ServiceWorkerContainer, reload: () => void): Promise<void> {
  const registration = await container.register(WORKER_URL);
  registration.addEventListener('updatefound', () => {
    const installing = registration.installing;
    installing?.addEventListener('statechange', () => {
      if (installing.state === 'installed' && container.controller) reload();
    });
  });
}

/**
 * A development server may serve something else at the worker's address (the start page, a
 * 404); then a worker left from an earlier build is removed rather than kept serving old files.
 */
async function registerOnDevelopmentHost(
  container: ServiceWorkerContainer,
  reload: () => void,
): Promise<void> {
  let reply: Response;
  try {
    reply = await fetch(WORKER_URL, { headers: { 'Service-Worker': 'script' } });
  } catch {
    console.log('the offline worker could not be fetched; the app runs without it');
    return;
  }
  const type = reply.headers.get('content-type') ?? '';
  if (reply.status === 404 || !type.includes('javascript')) {
    const registration = await container.ready;
    await registration.unregister();
    reload();
    return;
  }
  await register(container, reload);
}

/** Registers the offline worker, where the page is the interface and can have one. */
export async function registerOfflineWorker(
  page: Pick<Window, 'location' | 'navigator'> = window,
  reload: () => void = () => window.location.reload(),
): Promise<void> {
  const container = page.navigator.serviceWorker as ServiceWorkerContainer | undefined;
  if (!container || !INTERFACE_ORIGINS.includes(page.location.origin)) return;
  // Workers exist only for web pages: the desktop host's own scheme has none (and its files are
  // in the executable anyway).
  if (page.location.protocol !== 'http:' && page.location.protocol !== 'https:') return;
  try {
    if (isDevelopmentHost(page.location.hostname))
      await registerOnDevelopmentHost(container, reload);
    else await register(container, reload);
  } catch (error) {
    console.error('the offline worker could not be registered', error);
  }
}
