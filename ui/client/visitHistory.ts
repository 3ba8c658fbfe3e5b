import type { Card } from '../model/records';
import { apiClient } from './http/apiClient';

/** Recently opened cards (local history panel). */
export function getVisitList() {
  return apiClient.get<Card[]>('/search_engine/visit/list');
}

/** Clears the recently opened cards. */
export function cleanVisitList() {
  return apiClient.post('/search_engine/visit/clean');
}

/** Pages visited in the browser and synced (cloud history panel). */
export function getCloudHistory() {
  return apiClient.get<unknown[]>('/visitHistory/list');
}

/** Searches the cloud history. */
export function searchCloudHistory(keyword: string) {
  return apiClient.get<unknown[]>('/visitHistory/search', { params: { keyword } });
}

/** Clears the cloud history. */
export function clearCloudHistory() {
  return apiClient.post('/visitHistory/clearAll');
}
