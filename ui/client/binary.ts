import { apiClient } from './http/apiClient';
import type { HttpReply } from './http/transport';

/** POSTs a form whose reply is a file: resolves with the HTTP reply whose `data` is its bytes. */
export function postForBytes(path: string, body: Record<string, unknown>) {
  return apiClient.post(path, body, { responseType: 'blob' }) as unknown as Promise<
    HttpReply<Blob>
  >;
}
