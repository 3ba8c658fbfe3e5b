import { encodeForm, withQuery } from './encode';
import { TransportError } from './errors';

/** An HTTP reply as the clients hand it on: status plus the parsed body. */
export interface HttpReply<T = unknown> {
  status: number;
  statusText: string;
  headers: Headers;
  data: T;
}

export interface SendOptions {
  method: 'GET' | 'POST' | 'PUT' | 'DELETE';
  url: string;
  params?: Record<string, unknown>;
  body?: unknown;
  headers?: Record<string, string>;
  timeoutMs?: number;
  /** Aborting rejects with a cancelled TransportError. */
  signal?: AbortSignal;
  /** "blob" hands on the body's bytes (file exports) instead of parsing it. */
  responseType?: 'blob';
}

/** Every request gives up after 100 minutes. */
export const REQUEST_TIME_LIMIT_MS = 6_000_000;

function encodeBody(body: unknown, headers: Record<string, string>): BodyInit | undefined {
  if (body === undefined) return undefined;
  // Multipart forms (uploads) go out unchanged; the browser writes their boundary.
  if (body instanceof FormData) return body;
  headers['Content-Type'] ??= 'application/x-www-form-urlencoded';
  if (typeof body === 'string') return body;
  return encodeForm(body as Record<string, unknown>);
}

async function readBody(response: Response): Promise<unknown> {
  const text = await response.text();
  if (!text) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

/**
 * Sends one request. Resolves with any 2xx reply; rejects with a TransportError on network
 * failure, a non-2xx status, time-out or cancellation. Cookies are never sent.
 */
export async function send<T>(options: SendOptions): Promise<HttpReply<T>> {
  const headers = { ...options.headers };
  const body = encodeBody(options.body, headers);
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, options.timeoutMs ?? REQUEST_TIME_LIMIT_MS);
  const onAbort = () => controller.abort();
  options.signal?.addEventListener('abort', onAbort);
  try {
    let response: Response;
    let data: T;
    try {
      response = await fetch(withQuery(options.url, options.params), {
        method: options.method,
        headers,
        body,
        credentials: 'omit',
        signal: controller.signal,
      });
      // Reading the body is inside the same guard: an abort can land while it streams in.
      data = (
        options.responseType === 'blob' ? await response.blob() : await readBody(response)
      ) as T;
    } catch (cause) {
      if (timedOut) throw new TransportError('timeout', 0, 'timeout');
      if (options.signal?.aborted) throw new TransportError('cancelled', 0, '', true);
      throw new TransportError(cause instanceof Error ? cause.message : 'Network Error');
    }
    if (!response.ok) {
      throw new TransportError(
        `Request failed with status ${response.status}`,
        response.status,
        response.statusText,
        false,
        data,
      );
    }
    return {
      status: response.status,
      statusText: response.statusText,
      headers: response.headers,
      data,
    };
  } finally {
    clearTimeout(timer);
    options.signal?.removeEventListener('abort', onAbort);
  }
}
