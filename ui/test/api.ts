import { expect, vi } from 'vitest';
import { packageToast, toast, type Toaster } from '../presentation/toast/toast';

export interface SentRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: string | undefined;
  /** A multipart body (uploads), as sent. */
  form?: FormData;
}

/** The service route a request went to, without the API base ("/search_engine/delete/1"). */
export const routeOf = (request: SentRequest) =>
  new URL(request.url).pathname.replace(/^\/c\/api/, '');

type Answer = { status?: number; body?: unknown } | 'hang';

/**
 * Replaces `fetch` with a fake service: `answer` decides each reply ("hang" never answers but
 * honours aborts). Returns the requests as the service saw them.
 */
export function fakeService(answer: (request: SentRequest) => Answer) {
  const sent: SentRequest[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn((url: string, init: RequestInit = {}) => {
      const request: SentRequest = {
        url,
        method: init.method ?? 'GET',
        headers: { ...(init.headers as Record<string, string>) },
        body: typeof init.body === 'string' ? init.body : undefined,
        form: init.body instanceof FormData ? init.body : undefined,
      };
      sent.push(request);
      const reply = answer(request);
      if (reply === 'hang') {
        return new Promise((_, reject) =>
          init.signal?.addEventListener('abort', () =>
            reject(new DOMException('aborted', 'AbortError')),
          ),
        );
      }
      const text = reply.body === undefined ? '' : JSON.stringify(reply.body);
      return Promise.resolve(new Response(text, { status: reply.status ?? 200 }));
    }),
  );
  return sent;
}

/** A toaster's toasts on screen (the workspace's by default) as [kind, text] pairs. */
export function shownToasts(toaster: Toaster = toast): [string, string][] {
  return toaster.current().map((shown) => [shown.kind, shown.text]);
}

export function clearToasts(): void {
  for (const toaster of [toast, packageToast]) {
    toaster.current().forEach((shown) => toaster.remove(shown.key));
  }
}

/** One request an endpoint function should send: its call, route, decoded fields, cancel key. */
export type RequestCase = [
  label: string,
  call: () => Promise<unknown>,
  route: string,
  fields: Record<string, string>,
  cancelKey?: string,
];

/**
 * Runs one endpoint call against a fake service answering code 200 and checks the one request it
 * sent: "METHOD /path" below the API base, the decoded query (GET) or form (POST), the cancel key.
 */
export async function expectRequest(...[, call, route, fields, cancelKey]: RequestCase) {
  const sent = fakeService(() => ({ body: { code: 200, message: '', data: null } }));
  try {
    await call();
  } finally {
    clearToasts();
  }
  expect(sent).toHaveLength(1);
  const url = new URL(sent[0].url);
  const form = sent[0].method === 'GET' ? url.searchParams : new URLSearchParams(sent[0].body);
  expect({
    route: `${sent[0].method} ${url.pathname.replace(/^\/c\/api/, '')}`,
    fields: Object.fromEntries(form),
    cancelKey: sent[0].headers.cancelKey,
  }).toEqual({ route, fields, cancelKey });
}
