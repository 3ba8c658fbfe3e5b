import settings from '../../../config/settings.json';
import { clearToken, storeToken, TOKEN_KEY } from '../../client';

/** Paths that make no sense without a session; every other path is left to the service to refuse. */
const SIGNED_IN_ONLY = ['/tag', '/highlights', '/archive', '/settings', '/card'];

/** Whether the gate sends a visitor without a token to sign-in from `pathname`. */
export function needsSignIn(pathname: string): boolean {
  return (
    pathname === '/' ||
    SIGNED_IN_ONLY.some((path) => pathname === path || pathname.startsWith(`${path}/`))
  );
}

/** Sign-in, coming back to `address` afterwards. */
export function signInAddress(address: string): string {
  return `/signin?redirect_url=${encodeURIComponent(address)}`;
}

/**
 * Takes a token handed over in the address into the persistent store, then mirrors the effective
 * token into the cookie (90 days when persistent, for the session otherwise) or removes the
 * cookie. Gives the effective token.
 */
let settleSession: () => void = () => {};
/** Resolves once the gate has adopted the session the address or the stores hold (or none). */
export const sessionAdopted = new Promise<void>((resolve) => {
  settleSession = resolve;
});

export function adoptSessionToken(search: string): string | null {
  const handed = new URLSearchParams(search).get(TOKEN_KEY);
  if (handed) storeToken(handed, true);
  // Read here rather than through the request client: the gate decides which store wins.
  const persistent = localStorage.getItem(TOKEN_KEY);
  const session = sessionStorage.getItem(TOKEN_KEY);
  if (persistent) storeToken(persistent, true);
  else if (session) storeToken(session, false);
  else clearToken();
  settleSession();
  return persistent ?? session;
}

/**
 * The query without the hand-over's `token` and `autoLogin`, or undefined when it has none: once
 * adopted the token is the session module's alone and must not linger in the address.
 */
export function searchWithoutToken(search: string): string | undefined {
  const query = new URLSearchParams(search);
  if (!query.has(TOKEN_KEY)) return undefined;
  query.delete(TOKEN_KEY);
  query.delete('autoLogin');
  const rest = query.toString();
  return rest ? `?${rest}` : '';
}

type PopupResult =
  | { type: 'signin'; token: string; autoLogin: boolean }
  | { type: 'bindAccount' }
  | { type: 'bindIntegration' };

function openerPath(opener: Window): string | undefined {
  try {
    return opener.location.pathname;
  } catch {
    // Another origin's address cannot be read.
    return undefined;
  }
}

function resultFor(page: Window, opener: Window): PopupResult | undefined {
  const query = new URLSearchParams(page.location.search);
  const token = query.get(TOKEN_KEY);
  if (token) return { type: 'signin', token, autoLogin: query.get('autoLogin') === 'true' };
  if (openerPath(opener)?.includes('account')) return { type: 'bindAccount' };
  if (page.location.pathname.includes('integrations')) return { type: 'bindIntegration' };
  return undefined;
}

/**
 * The origins the main window can have. The result (a session token among them) is posted only
 * to these, so a foreign page that opened this one learns nothing.
 */
function interfaceOrigins(page: Window): string[] {
  return [settings.host.assetOrigin, new URL(settings.host.devServer).origin, page.location.origin];
}

/**
 * Inside a pop-up opened by the interface (provider sign-in, binding): posts the flow's result
 * to the opener and closes. Gives whether it did, so the gate renders nothing more.
 */
export function handOverToOpener(page: Window = window): boolean {
  const opener = page.opener as Window | null;
  if (!opener || opener === page) return false;
  const result = resultFor(page, opener);
  if (!result) return false;
  for (const origin of new Set(interfaceOrigins(page))) {
    try {
      opener.postMessage(result, origin);
    } catch {
      // An opener that went away, or an origin this engine cannot address: nothing to tell.
    }
  }
  page.close();
  return true;
}
