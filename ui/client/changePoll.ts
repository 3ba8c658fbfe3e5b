import { streamClient } from './http/apiClient';

/** The library's change marker: `data.serverUpdateTime` differs whenever the library changed. */
export function getSyncReady() {
  return streamClient.get<{ serverUpdateTime: unknown }>('/bookmark/syncReady');
}
