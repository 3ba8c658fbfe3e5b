import { environment } from '../environment';
import { handleSharedError, httpClient } from './httpClient';

/** What the shared client package (sign-in machine, onboarding, reader) is configured with. */
export interface SharedPackageConfig {
  onError: (error: { code: number }) => void;
  onboarding: {
    baseURL: string;
    ossURL: string;
    region: 'cn';
    platform: 'windows';
    interceptLink: (url: string) => void;
  };
}

let shared: SharedPackageConfig | undefined;

/**
 * Called once at start-up, before the first view renders: installs `httpClient` with the API
 * base URL and the stored token, and configures the shared package's error handler and
 * onboarding. `apiClient` and `streamClient` need no set-up.
 */
export function setupRequestClient(options: {
  baseURL: string;
  interceptLink: (url: string) => void;
}): void {
  // The token a window-only sign-in left in the session store counts too, so onboarding after
  // such a sign-in is not sent unauthenticated.
  const token = localStorage.getItem('token') ?? sessionStorage.getItem('token');
  httpClient.install({
    baseURL: options.baseURL,
    headers: token ? { Authorization: token } : {},
    onError: handleSharedError,
  });
  shared = {
    onError: handleSharedError,
    onboarding: {
      baseURL: '',
      ossURL: environment.imageHost,
      region: 'cn',
      platform: 'windows',
      interceptLink: options.interceptLink,
    },
  };
}

/** The shared package's configuration, once `setupRequestClient` has run. */
export function sharedPackageConfig(): SharedPackageConfig | undefined {
  return shared;
}
