import { apiBaseURL } from '../client';
import { BRIDGE_OPERATIONS } from './bridgeOperations';

const popupHeight = 640;

function host(): VantuHost {
  const entry = window.__VANTU_HOST__;
  if (!entry) throw new Error('not running inside the desktop app');
  return entry;
}

function call(op: string, args?: Record<string, unknown>): Promise<unknown> {
  // A name outside the shared list would only be refused by the host.
  if (!BRIDGE_OPERATIONS.includes(op)) return Promise.reject(new Error(`no host operation ${op}`));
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

/** What a newer version offers (the host's `updateAvailable`). */
export interface UpdateManifest {
  version: string;
  date: string;
  body: string;
}

interface UpdateStatus {
  status: 'PENDING' | 'DOWNLOADED' | 'DONE' | 'UPTODATE' | 'ERROR';
  error?: string | null;
}

/** Update events carry their payload as JSON text. */
function listenJson<T>(event: string, listener: (payload: T) => void): () => void {
  return listen<string>(event, (text) => listener(JSON.parse(text) as T));
}

/** Asks the host for a check: resolves with the offer or with no update, rejects with its error. */
function checkUpdate(): Promise<
  { shouldUpdate: true; manifest: UpdateManifest } | { shouldUpdate: false }
> {
  return new Promise((resolve, reject) => {
    const stop = () => {
      stopAvailable();
      stopStatus();
    };
    const stopAvailable = listenJson<UpdateManifest>('updateAvailable', (manifest) => {
      stop();
      resolve({ shouldUpdate: true, manifest });
    });
    const stopStatus = listenJson<UpdateStatus>('updateStatus', ({ status, error }) => {
      if (status === 'UPTODATE') {
        stop();
        resolve({ shouldUpdate: false });
      } else if (status === 'ERROR') {
        stop();
        reject(new Error(error ?? 'update check failed'));
      }
    });
    call('updater.check').catch((error: unknown) => {
      stop();
      reject(error instanceof Error ? error : new Error(String(error)));
    });
  });
}

/** Asks the host to install the offered update: resolves when it is installed (the app then restarts). */
function installUpdate(): Promise<void> {
  return new Promise((resolve, reject) => {
    const stopStatus = listenJson<UpdateStatus>('updateStatus', ({ status, error }) => {
      if (status === 'DONE') {
        stopStatus();
        resolve();
      } else if (status === 'ERROR') {
        stopStatus();
        reject(new Error(error ?? 'update failed'));
      }
    });
    call('updater.install').catch((error: unknown) => {
      stopStatus();
      reject(error instanceof Error ? error : new Error(String(error)));
    });
  });
}

function openPopup(url: string, width: number): void {
  // The pop-up keeps its opener so the page at the end of the flow can post its result back.
  window.open(url, '_blank', `width=${width},height=${popupHeight}`);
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
  updater: { checkUpdate, installUpdate },
  /** The embedded library's session: the owner's hand-over at start ends with a sign-out. */
  session: {
    /** Tells the host the user signed out, so the next start stays signed out. */
    signedOut: (): Promise<void> => call('session.signedOut').then(() => undefined),
    /** Whether the app runs its own library, whose owner can come back in without a password. */
    hasLocalLibrary: (): Promise<boolean> =>
      call('session.hasLocalLibrary').then(
        (value) => value === true,
        () => false,
      ),
    /**
     * A fresh session of the local library's owner, or null when the app was on another service:
     * it then starts the interface again on its own library.
     */
    openLocalLibrary: (): Promise<string | null> =>
      call('session.openLocalLibrary').then((token) => {
        if (token === null) return null;
        if (typeof token !== 'string' || !token) throw new Error('the host gave no session');
        return token;
      }),
  },
  /** Which library the app shows; connect and useLocal start the interface again on the chosen one. */
  library: {
    /** `local`: the app's own library is shown; `switchable`: not started on a given service. */
    state: (): Promise<{ local: boolean; switchable: boolean }> =>
      call('library.state').then(
        (value) => value as { local: boolean; switchable: boolean },
        () => ({ local: false, switchable: false }),
      ),
    connect: (serviceOrigin: string, socketOrigin: string): Promise<void> =>
      call('library.connect', { serviceOrigin, socketOrigin }).then(() => undefined),
    useLocal: (): Promise<void> => call('library.useLocal').then(() => undefined),
  },
};
