import type { Card } from '../model/records';
import { searchEngines, segment } from './fields';
import { apiClient } from './http/apiClient';

/** One page of the recycle bin (page 1 when none is given). */
export function getRecycleBin(page = 1) {
  return apiClient.get<Card[]>('/search_engine/recycle/list', { params: { page } });
}

/** Restores one card. */
export function recoverBookmark(cardId: string) {
  return apiClient.post(`/search_engine/recycle/recover/${segment(cardId)}`);
}

/** Restores selected cards. */
export function recoverBookmarks(cardIds: readonly string[]) {
  return apiClient.post('/search_engines/recycle/recover', {
    searchEngines: searchEngines(cardIds),
  });
}

/** Deletes selected cards for good. */
export function cleanBookmarks(cardIds: readonly string[]) {
  return apiClient.post('/search_engines/recycle/clean', { searchEngines: searchEngines(cardIds) });
}

/** Empties the recycle bin. */
export function cleanRecycleBin() {
  return apiClient.post('/search_engine/recycle/all/clean');
}
