import { apiBaseURL, environment, type Environment } from './environment';
import { readToken } from './http/session';
import { base64JSON } from './base64';

/**
 * The address of an interface page. The desktop host serves the interface from its own origin,
 * so there the page's own origin is used; elsewhere the web app's.
 */
export function pageURL(path: string, env: Environment = environment): string {
  const base = env.target === 'desktop' ? window.location.origin : env.webAppURL;
  return `${base}${path}`;
}

/**
 * A `redirect_url` from the address, decoded, when it points back to this page's origin or the
 * service's; anything else (another site, a "javascript:" link) gives `fallback`.
 */
export function redirectTarget(
  search: string,
  fallback: string,
  env: Environment = environment,
): string {
  const value = new URLSearchParams(search).get('redirect_url');
  if (!value) return fallback;
  let href: string;
  try {
    href = new URL(value, window.location.origin).href;
  } catch {
    return fallback;
  }
  // Compared as text: a URL's `origin` is opaque for the host's own "vantu-app:" scheme.
  const trusted = [window.location.origin, env.serviceOrigin];
  return trusted.some((origin) => href === origin || href.startsWith(`${origin}/`))
    ? href
    : fallback;
}

/** The outside sign-in providers, by their path word. */
export type AuthProvider = 'weixin' | 'weibo' | 'apple' | 'google';

/** The companion browser extension's hand-over address. */
const SAFARI_LOGIN = 'Vantu-Safari://login';

/**
 * The `state` of a provider sign-in: where the provider flow comes back to (this page's origin
 * when none is given; the extension's address for `client` "safari").
 */
export function signInState(redirectUrl?: string, client?: string | null): string {
  return base64JSON({
    redirectUrl: client === 'safari' ? SAFARI_LOGIN : redirectUrl || window.location.origin,
    redirectToWeb: false,
  });
}

/** The `state` of binding a provider to the signed-in account: it carries the stored token. */
export function bindingState(token: string | null = readToken()): string {
  return base64JSON({ Authorization: token });
}

/**
 * The service page that starts a provider sign-in or binding. The state is percent-encoded:
 * Base64 may hold "+" and "/", which a query would otherwise change.
 */
export function providerLoginURL(provider: AuthProvider | 'wechat', state: string): string {
  const word = provider === 'wechat' ? 'weixin' : provider;
  return `${apiBaseURL()}/${word}/login?state=${encodeURIComponent(state)}`;
}

/** Where a sign-in hands its token to the companion extension, when the page was opened by it. */
export function extensionHandOver(token: string, search: string): string | undefined {
  return new URLSearchParams(search).get('client') === 'safari'
    ? `${SAFARI_LOGIN}?token=${encodeURIComponent(token)}`
    : undefined;
}
