import type { HttpReply } from './transport';

/** The service's reply object: `code` 200 is success. Lists add `totalCounts` and `pageCount`. */
export interface Envelope<T = unknown> {
  code: number;
  message: string;
  data: T;
  totalCounts?: number;
  pageCount?: number;
  [field: string]: unknown;
}

export type ApiReply<T = unknown> = HttpReply<Envelope<T>>;

function isHttpReply(value: unknown): value is HttpReply {
  return (
    typeof value === 'object' &&
    value !== null &&
    typeof (value as HttpReply).status === 'number' &&
    'headers' in value
  );
}

function envelopeIn(reply: ApiReply | Envelope | undefined): Envelope | undefined {
  if (!reply) return undefined;
  const body = isHttpReply(reply) ? reply.data : reply;
  return typeof body === 'object' && body !== null ? (body as Envelope) : undefined;
}

/** A reply succeeded when its HTTP status is 201 or its envelope code is 200. */
export function isSuccess(reply: ApiReply | Envelope | undefined): boolean {
  if (isHttpReply(reply) && reply.status === 201) return true;
  return envelopeIn(reply)?.code === 200;
}

/** The envelope code of a reply (an HTTP reply or a bare envelope). */
export function codeOf(reply: ApiReply | Envelope | undefined): number | undefined {
  return envelopeIn(reply)?.code;
}

/** Waits for a reply and gives its envelope. */
export async function envelopeOf<T>(
  reply: Promise<ApiReply<T>> | ApiReply<T>,
): Promise<Envelope<T>> {
  return (await reply).data;
}

/** Waits for a reply and gives its `data` when the code is 200; otherwise fails with its message. */
export async function unwrapData<T>(reply: Promise<ApiReply<T> | Envelope<T>>): Promise<T> {
  const envelope = envelopeIn(await reply) as Envelope<T> | undefined;
  if (envelope?.code !== 200) throw new Error(envelope?.message ?? 'Unknown Error');
  return envelope.data;
}
