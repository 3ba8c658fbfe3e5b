import { environment } from '../environment';
import { handleSharedError, httpClient } from './httpClient';

/** What the shared client package (sign-in machine, onboarding, reader) is configured with. */
export interface SharedPackageConfig {
  onError: (error: { code: number }) => void;
  /** Tells the desktop host the user signed out (the host then stops handing over its session). */
  onSignedOut: () => Promise<void>;
  onboarding: OnboardingConfig;
}

/** The onboarding dialog's settings; `setupOnboarding` changes them. */
export interface OnboardingConfig {
  /** Prefix of the onboarding media; empty: the interface's own files. */
  baseURL: string;
  /** Where stored card covers are read from. */
  ossURL: string;
  region: 'cn' | 'gb';
  /** Whether the suggested-articles step is offered. */
  showRecommend: boolean;
  platform: 'windows' | 'web';
  interceptLink: (url: string) => void;
}

let shared: SharedPackageConfig | undefined;

/**
 * Called once at start-up, before the first view renders: installs `httpClient` with the API
 * base URL and configures the shared package's error handler and onboarding. The token is not
 * copied here: every client reads it from the session module on each request.
 */
export function setupRequestClient(options: {
  baseURL: string;
  interceptLink: (url: string) => void;
  onSignedOut?: () => Promise<void>;
}): void {
  httpClient.install({ baseURL: options.baseURL, onError: handleSharedError });
  shared = {
    onError: handleSharedError,
    onSignedOut: options.onSignedOut ?? (() => Promise.resolve()),
    onboarding: {
      baseURL: '',
      ossURL: environment.imageHost,
      region: environment.region === 'global' ? 'gb' : 'cn',
      showRecommend: true,
      platform: 'windows',
      interceptLink: options.interceptLink,
    },
  };
}

/** The onboarding settings, once `setupRequestClient` has run. */
export function onboardingConfig(): OnboardingConfig | undefined {
  return shared?.onboarding;
}

/** Merges the given fields into the onboarding settings. */
export function setupOnboarding(config: Partial<OnboardingConfig>): void {
  if (shared) shared.onboarding = { ...shared.onboarding, ...config };
}

/** Lets the host know of a sign-out; a host that cannot be told does not stop the sign-out. */
export function announceSignOut(): Promise<void> {
  return (shared?.onSignedOut() ?? Promise.resolve()).catch(() => undefined);
}
