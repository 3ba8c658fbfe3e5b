import { apiClient } from './http/apiClient';

/** Icon classes of the folder and smart-folder icon picker. */
export function getIconClasses(params: Record<string, unknown> = {}) {
  return apiClient.get<unknown[]>('/icon/class/list', { params });
}

/** Searches icons; a newer search cancels the pending one, so only the newest is answered. */
export function searchIcons(params: Record<string, unknown>) {
  return apiClient.get<unknown[]>('/icon/content/search', {
    params,
    cancelKey: '/api/icon/content/search',
  });
}
