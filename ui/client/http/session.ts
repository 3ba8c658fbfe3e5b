/** The one key of the session token, in both stores and as the cookie's name. */
export const TOKEN_KEY = 'token';
const NINETY_DAYS_S = 90 * 24 * 60 * 60;

/** The session token: the persistent store's if present, else this window's. */
export function readToken(): string | null {
  return localStorage.getItem(TOKEN_KEY) ?? sessionStorage.getItem(TOKEN_KEY);
}

function writeTokenCookie(token: string, maxAge?: number): void {
  const age = maxAge === undefined ? '' : `; max-age=${maxAge}`;
  document.cookie = `${TOKEN_KEY}=${encodeURIComponent(token)}; path=/; secure; samesite=lax${age}`;
}

/** Removes the "token" cookie (the interface writes and removes it, never reads it). */
export function removeTokenCookie(): void {
  document.cookie = `${TOKEN_KEY}=; path=/; secure; samesite=lax; max-age=0`;
}

/**
 * Stores a token from sign-in: in the persistent store with a 90-day cookie when the user chose
 * to stay signed in, otherwise for this window only with a session cookie.
 */
export function storeToken(token: string, autoLogin: boolean): void {
  (autoLogin ? localStorage : sessionStorage).setItem(TOKEN_KEY, token);
  (autoLogin ? sessionStorage : localStorage).removeItem(TOKEN_KEY);
  writeTokenCookie(token, autoLogin ? NINETY_DAYS_S : undefined);
}

/** Forgets the token in both stores and the cookie (explicit sign-out). */
export function clearToken(): void {
  localStorage.removeItem(TOKEN_KEY);
  sessionStorage.removeItem(TOKEN_KEY);
  removeTokenCookie();
}

/** Leaves the page for `url`; kept apart so tests can observe it. */
export function leavePage(url: string): void {
  window.location.assign(url);
}

/** Replaces this page by `url` (no way back to it); kept apart so tests can observe it. */
export function replacePage(url: string): void {
  window.location.replace(url);
}
