import { packageToast } from '../../presentation/toast/toast';
import type { Envelope } from './envelope';
import { ClientCode, RequestError, TransportError } from './errors';
import { packageTablesOf } from './tables';
import { readToken } from './session';
import { send } from './transport';

/** The shared error handler of `httpClient` and the sign-in machine; it uses the package's toaster. */
export function handleSharedError(error: { code: number }): void {
  const tables = packageTablesOf();
  if (tables.ignore.has(error.code)) return;
  const warning = tables.warning.get(error.code);
  if (warning !== undefined) {
    packageToast.warning(warning);
    return;
  }
  const text = tables.error.get(error.code) ?? `${error.code} ${tables.error.get(-1)}`;
  packageToast.error(text);
}

interface Installation {
  baseURL: string;
  headers: Record<string, string>;
  onError: (error: RequestError) => void;
}

/**
 * Builds an `httpClient`: resolves with the envelope's `data` and throws RequestError for any
 * other code, after the installed error handler has seen it.
 */
export function createHttpClient() {
  let installed: Installation = { baseURL: '', headers: {}, onError: handleSharedError };
  let contentType = 'application/x-www-form-urlencoded';

  function fail(error: RequestError): never {
    installed.onError(error);
    throw error;
  }

  async function call<T>(
    method: 'GET' | 'POST',
    path: string,
    params: Record<string, unknown> | undefined,
    body: unknown,
    timeoutS?: number,
  ): Promise<T> {
    let envelope: Envelope<T> | undefined;
    // Read on every request: the gate may adopt or clear the token after set-up.
    const token = readToken();
    try {
      const reply = await send<Envelope<T>>({
        method,
        url: `${installed.baseURL}${path}`,
        params,
        body,
        headers: {
          'Content-Type': contentType,
          ...installed.headers,
          ...(token ? { Authorization: token } : {}),
        },
        timeoutMs: timeoutS === undefined ? undefined : timeoutS * 1000,
      });
      envelope = reply.data;
    } catch (error) {
      if (!(error instanceof TransportError)) throw error;
      if (error.message === 'timeout' && timeoutS !== undefined) {
        fail(new RequestError(ClientCode.RequestTimeout, `timeout ${timeoutS}`));
      }
      // An error status may still carry an envelope; without one the user is told it is the
      // network, since there is no code to explain.
      if (typeof error.data !== 'object' || error.data === null) {
        fail(new RequestError(ClientCode.RequestTimeout, error.message));
      }
      envelope = error.data as Envelope<T>;
    }
    if (typeof envelope !== 'object' || envelope === null || envelope.code !== 200) {
      const code = typeof envelope?.code === 'number' ? envelope.code : -1;
      fail(new RequestError(code, envelope?.message ?? 'Unknown Error'));
    }
    return envelope.data;
  }

  return {
    /** Installs the base URL, extra headers and the error handler; the token is the session's. */
    install(next: Partial<Installation>): void {
      installed = { ...installed, ...next };
    },
    /** Replaces the extra headers; the content type then falls back to JSON. */
    setHeaders(headers: Record<string, string>): void {
      installed = { ...installed, headers };
      contentType = 'application/json';
    },
    get: <T = unknown>(path: string, params?: Record<string, unknown>) =>
      call<T>('GET', path, params, undefined),
    post: <T = unknown>(path: string, body?: unknown, options: { timeout?: number } = {}) =>
      call<T>('POST', path, undefined, body, options.timeout),
  };
}

/** The shared client package's request client (sign-in and onboarding). */
export const httpClient = createHttpClient();
