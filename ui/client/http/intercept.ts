import { apiBaseURL, environment, type Environment } from '../environment';
import { showToast } from '../../presentation/toast/toast';
import type { Envelope } from './envelope';
import { TransportError } from './errors';
import { announceOwnWrite } from './ownWrites';
import { leavePage, readToken, removeTokenCookie } from './session';
import { SESSION_ENDING_CODES, envelopeTablesOf } from './tables';
import { send, type HttpReply, type SendOptions } from './transport';

/** Options every request of `apiClient` and `streamClient` accepts. */
export interface RequestOptions {
  params?: Record<string, unknown>;
  headers?: Record<string, string>;
  /** A newer request with the same key cancels this one while it is pending. */
  cancelKey?: string;
  /** "safe": the reply is handed on without toasts or sign-out. */
  auth?: 'safe';
  /** Replaces the API base URL for this call. */
  baseURL?: string;
  /** Aborting cancels the request, as a newer request with the same cancel key would. */
  signal?: AbortSignal;
  /** "blob" resolves with the body's bytes (file exports); the interceptors then see no code. */
  responseType?: 'blob';
}

export interface RawRequest extends RequestOptions {
  method?: SendOptions['method'];
  data?: unknown;
}

/** How a client announces error codes: `apiClient` always, `streamClient` only for known codes. */
export type ToastPolicy = 'api' | 'stream';

// The sign-in logins themselves must not carry a stale token.
const TOKENLESS_PATHS = ['/api/login', '/c/oauth2/login'];

/** Joins a base URL and a path with exactly one "/", so a path may be written with or without. */
export function joinURL(base: string, path: string): string {
  if (!path) return base;
  return `${base.replace(/\/+$/, '')}/${path.replace(/^\/+/, '')}`;
}

/**
 * The session-ending navigation target: the sign-in page, coming back here after. The desktop
 * host serves the interface from its own origin and the service serves no pages, so there the
 * page's own sign-in route is the target; elsewhere it is the web app's.
 */
export function signInPageURL(env: Environment = environment): string {
  const here = window.location.href;
  const back = here ? `?redirect_url=${encodeURIComponent(here)}` : '';
  const base = env.target === 'desktop' ? window.location.origin : env.webAppURL;
  return `${base}/signin${back}`;
}

/**
 * A request client with its own page-life state: pending cancel keys, the once-only flags for
 * an expired session and an unreachable service, and the once-only sign-out navigation.
 */
export function createInterceptingClient(policy: ToastPolicy) {
  const pending = new Map<string, AbortController>();
  let invalidToken = false;
  let noresponse = false;
  let redirecting = false;

  function announce(code: number, envelope: Envelope): void {
    const tables = envelopeTablesOf();
    if (tables.silent.has(code)) return;
    if (code === -1005 && invalidToken) return;
    if (code === -1005) invalidToken = true;
    const warning = tables.warning.get(code);
    const error = tables.error.get(code);
    if (policy === 'stream') {
      if (warning !== undefined) showToast('warning', warning);
      else if (error !== undefined) showToast('error', error);
      return;
    }
    const text = warning ?? error ?? envelope.message;
    if (text) showToast(warning !== undefined ? 'warning' : 'error', text);
  }

  function endSession(): void {
    if (redirecting) return;
    redirecting = true;
    localStorage.clear();
    sessionStorage.clear();
    removeTokenCookie();
    leavePage(signInPageURL());
  }

  function onReply(reply: HttpReply, request: RawRequest, method: string): HttpReply {
    const envelope = reply.data as Envelope | undefined;
    const code = typeof envelope === 'object' && envelope !== null ? envelope.code : undefined;
    if (method === 'POST') announceOwnWrite(code === 200 && request.auth !== 'safe');
    if (typeof code !== 'number' || code === 0) return reply;
    if (request.auth === 'safe') return reply;
    if (code === 200) {
      invalidToken = false;
      noresponse = false;
      return reply;
    }
    announce(code, envelope as Envelope);
    if (SESSION_ENDING_CODES.has(code)) endSession();
    return reply;
  }

  function onFailure(error: unknown): never {
    if (error instanceof TransportError && !error.cancelled && !noresponse) {
      noresponse = true;
      const text = envelopeTablesOf().status.get(error.status) ?? error.statusText;
      console.error(text || error.message);
    }
    throw error;
  }

  /** Sends one request through the interceptors and resolves with the HTTP reply. */
  async function request<T = unknown>(
    path: string,
    raw: RawRequest = {},
  ): Promise<HttpReply<Envelope<T>>> {
    const method = raw.method ?? 'GET';
    const url = joinURL(raw.baseURL ?? apiBaseURL(), path);
    const headers: Record<string, string> = { ...raw.headers };
    // The key and the auth mode also travel as ordinary headers, as the service expects.
    if (raw.cancelKey) headers.cancelKey = raw.cancelKey;
    if (raw.auth) headers.auth = raw.auth;
    const token = readToken();
    if (token && !TOKENLESS_PATHS.some((p) => url.includes(p))) headers.Authorization = token;

    let controller: AbortController | undefined;
    if (raw.cancelKey || raw.signal) controller = new AbortController();
    const cancel = controller;
    if (raw.signal?.aborted) cancel?.abort();
    else raw.signal?.addEventListener('abort', () => cancel?.abort(), { once: true });
    if (raw.cancelKey && controller) {
      pending.get(raw.cancelKey)?.abort();
      pending.set(raw.cancelKey, controller);
    }
    const forget = () => {
      if (raw.cancelKey && pending.get(raw.cancelKey) === controller) pending.delete(raw.cancelKey);
    };
    try {
      const reply = await send<Envelope<T>>({
        method,
        url,
        params: raw.params,
        body: raw.data,
        headers,
        signal: controller?.signal,
        responseType: raw.responseType,
      });
      forget();
      return onReply(reply, raw, method) as HttpReply<Envelope<T>>;
    } catch (error) {
      forget();
      return onFailure(error);
    }
  }

  return { request };
}
