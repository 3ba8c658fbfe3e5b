import { apiClient } from './http/apiClient';

/** Readwise sync state (query ["useReadwiseSyncInfo"]); no data when not connected. */
export function getReadwiseSyncInfo() {
  return apiClient.get<Record<string, unknown> | null>('/readwiseSync/info');
}

/** Connects Readwise with the user's access token; -3071 means the token was refused. */
export function bindReadwise(token: string) {
  return apiClient.post('/readwiseSync/bindAndSync', { token });
}

export const unbindReadwise = () => apiClient.post('/readwiseSync/token/unbind');
export const resetReadwiseSync = () => apiClient.post('/readwiseSync/reset');
