import { apiBaseURL, environment } from '../../client';

/** What the captcha hands to its callback. */
export interface CaptchaResult {
  ret: number;
  ticket: string;
  randstr: string;
  errorCode?: number;
  errorMessage?: string;
}

interface CaptchaObject {
  show(): void;
}

type CaptchaConstructor = new (
  appId: string,
  callback: (result: CaptchaResult) => void,
  options: Record<string, unknown>,
) => CaptchaObject;

/** The loader's global, with the members the sign-in page adds to it. */
export type CaptchaGlobal = CaptchaConstructor & {
  captcha?: CaptchaObject;
  callback?: (result: CaptchaResult) => void;
  check?: () => void;
};

declare global {
  interface Window {
    TencentCaptcha?: CaptchaGlobal;
  }
}

/** The loader script; the library service serves a stand-in speaking the vendor's protocol. */
export const captchaLoaderURL = () => `${apiBaseURL()}/captcha/loader.js`;

/** The vendor's documented result when its script cannot show the captcha. */
export function fallbackResult(appId: string, nowMs = Date.now()): CaptchaResult {
  return {
    ret: 0,
    randstr: `@${Math.random().toString(36).slice(2)}`,
    ticket: `terror_1001_${appId}_${Math.floor(nowMs / 1000)}`,
    errorCode: 1001,
    errorMessage: 'jsload_error',
  };
}

let loading: Promise<void> | undefined;

function equip(global: CaptchaGlobal, appId: string): void {
  const captcha = new global(appId, (result) => global.callback?.(result), {});
  global.captcha = captcha;
  global.check = () => {
    try {
      captcha.show();
    } catch {
      global.callback?.(fallbackResult(appId));
    }
  };
}

/**
 * Loads the captcha once per page: appends the loader script and, once it has run, creates the
 * captcha object and its `check`. Resolves when `check` can be called.
 */
export function loadCaptcha(appId = environment.captchaAppId): Promise<void> {
  const present = window.TencentCaptcha;
  if (present) {
    if (!present.check) equip(present, appId);
    return Promise.resolve();
  }
  loading ??= new Promise<void>((resolve, reject) => {
    const script = document.createElement('script');
    script.src = captchaLoaderURL();
    script.onload = () => {
      const global = window.TencentCaptcha;
      if (global) equip(global, appId);
      resolve();
    };
    script.onerror = () => {
      loading = undefined;
      reject(new Error('the captcha script did not load'));
    };
    document.head.appendChild(script);
  });
  return loading;
}

/**
 * Shows the captcha and hands a passed result to `onPassed`; only the latest request's handler
 * runs. A request made before the script has loaded waits for it; a script that cannot load
 * answers with the vendor's fallback result, which the service then refuses.
 */
export function askCaptcha(onPassed: (result: CaptchaResult) => void): void {
  const appId = environment.captchaAppId;
  const handler = (result: CaptchaResult) => {
    // A closed captcha (ret other than 0) asks for nothing.
    if (result.ret === 0) onPassed(result);
  };
  loadCaptcha(appId).then(
    () => {
      const global = window.TencentCaptcha;
      if (!global?.check) return handler(fallbackResult(appId));
      global.callback = handler;
      global.check();
    },
    () => handler(fallbackResult(appId)),
  );
}
