/** Codes the client makes up itself; the service never sends them. */
export const ClientCode = {
  RequestTimeout: -80001,
  PasswordTooShort: -70001,
  PasswordNotMatch: -70002,
  ServiceNotAgreed: -70003,
} as const;

/** What `httpClient` throws for a reply whose code is not 200. */
export class RequestError extends Error {
  override name = 'RequestError';
  constructor(
    readonly code: number,
    message: string,
  ) {
    super(message);
  }
}

/** What the answer stream raises; `isKnown` when the text came from a table or the service. */
export class StreamError extends Error {
  override name = 'StreamError';
  constructor(
    message: string,
    readonly code = 0,
    readonly isKnown = false,
  ) {
    super(message);
  }
}

/** A request that failed without a usable reply: network error, non-2xx status or time-out. */
export class TransportError extends Error {
  override name = 'TransportError';
  constructor(
    message: string,
    readonly status = 0,
    readonly statusText = '',
    readonly cancelled = false,
    /** The body of a non-2xx reply, when it had one. */
    readonly data: unknown = undefined,
  ) {
    super(message);
  }
}

/** True for the rejection of a request replaced by a newer one with the same cancel key. */
export function isCancelled(error: unknown): boolean {
  return error instanceof TransportError && error.cancelled;
}
