import { apiBaseURL } from '../client';

/** Result of an update check. */
export type UpdateCheck = { shouldUpdate: true; manifest: unknown } | { shouldUpdate: false };

interface UpdateStatus {
  status: string;
  error?: string;
}

const popupHeight = 640;

function host(): VantuHost {
  const entry = window.__VANTU_HOST__;
  if (!entry) throw new Error('not running inside the desktop app');
  return entry;
}

function call(op: string, args?: Record<string, unknown>): Promise<unknown> {
  try {
    return host().call(op, args);
  } catch (error) {
    return Promise.reject(error);
  }
}

/** Subscribes to a host event; outside the desktop app nothing ever arrives. */
function listen<T>(event: string, listener: (payload: T) => void): () => void {
  const entry = window.__VANTU_HOST__;
  return entry ? entry.listen(event, (payload) => listener(payload as T)) : () => {};
}

function openPopup(url: string, width: number): void {
  // The pop-up keeps its opener so the page at the end of the flow can post its result back.
  window.open(url, '_blank', `width=${width},height=${popupHeight}`);
}

/** Asks the host whether a newer version is out. */
function checkUpdate(): Promise<UpdateCheck> {
  return new Promise((resolve, reject) => {
    const stops: Array<() => void> = [];
    const settle = (finish: () => void) => {
      stops.forEach((stop) => stop());
      finish();
    };
    stops.push(
      listen('updateAvailable', (manifest) =>
        settle(() => resolve({ shouldUpdate: true, manifest })),
      ),
    );
    stops.push(
      listen<UpdateStatus>('updateStatus', ({ status, error }) => {
        if (status === 'UPTODATE') settle(() => resolve({ shouldUpdate: false }));
        else if (status === 'ERROR')
          settle(() => reject(new Error(error ?? 'update check failed')));
      }),
    );
    call('emit', { event: 'checkRequest' }).catch((error: unknown) => settle(() => reject(error)));
  });
}

/** Installs the update the host found; the app then restarts as the new version. */
function installUpdate(): Promise<void> {
  return new Promise((resolve, reject) => {
    const stop = listen<UpdateStatus>('updateStatus', ({ status, error }) => {
      if (status === 'DONE') {
        stop();
        resolve();
      } else if (status === 'ERROR') {
        stop();
        reject(new Error(error ?? 'update failed'));
      }
    });
    call('emit', { event: 'installRequest' }).catch((error: unknown) => {
      stop();
      reject(error);
    });
  });
}

const currentWindow = {
  minimize: () => call('window.minimize').then(() => undefined),
  maximize: () => call('window.maximize').then(() => undefined),
  unmaximize: () => call('window.unmaximize').then(() => undefined),
  isMaximized: () => call('window.isMaximized').then((value) => value === true),
  close: () => call('window.close').then(() => undefined),
  startDragging: () => call('window.startDragging').then(() => undefined),
  setFocus: () => call('window.setFocus').then(() => undefined),
};

/** The interface's only entry to the desktop host. */
export const desktopBridge = {
  updater: { checkUpdate, installUpdate },
  /** Opens mailto:, tel: and web links with the system; the host refuses anything else. */
  open: (url: string): Promise<void> => call('open', { url }).then(() => undefined),
  getCurrentWindow: () => currentWindow,
  listen,
  openThirdPartyAuth(provider: string, state: string): void {
    const url = `${apiBaseURL()}/${provider}/login?state=${encodeURIComponent(state)}`;
    openPopup(url, provider === 'weibo' ? 640 : 480);
  },
  openIntegrationBinding(url: string): void {
    openPopup(url, 480);
  },
};
