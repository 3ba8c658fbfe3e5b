import type { BookmarkFieldType, BookmarkOrderType, Card } from '../model/records';
import { joined } from './fields';
import { apiClient } from './http/apiClient';

/** Parameters of every card list (built by the list loader); lists are joined here. */
export interface CardListParams {
  asc?: boolean;
  page?: number;
  lastBookmarkId?: string;
  orderType?: BookmarkOrderType;
  /** Card types (never -1, -2 or -3 on the wire). */
  filters?: readonly number[];
  isArticle?: boolean;
  /** -1 (all fields) is not sent. */
  fieldType?: BookmarkFieldType;
  archiving?: boolean;
  /** Tag ids; an empty list sends an empty `tagId` ("untagged"). */
  tagId?: readonly string[];
  groupId?: string;
  starTarget?: boolean;
  aisearchId?: string;
  keyword?: string;
}

function listQuery(params: CardListParams): Record<string, unknown> {
  return {
    ...params,
    filters: joined(params.filters),
    fieldType: params.fieldType === -1 ? undefined : params.fieldType,
    tagId: joined(params.tagId),
  };
}

/** Lets a list view cancel its pending page when it leaves. */
export interface ListRequestOptions {
  signal?: AbortSignal;
}

const list =
  (path: string) =>
  (params: CardListParams, { signal }: ListRequestOptions = {}) =>
    apiClient.get<Card[]>(path, { params: listQuery(params), signal });

/** Inbox, by creation date. */
export const ReadInboxBookmarksByDate = list('/v2/search_engine/inbox');
/** Inbox, other orders. */
export const ReadInboxBookmarks = list('/v2/search_engine/inbox/query');
/** All cards, a folder, a tag, starred, archive or search, by creation date. */
export const ReadBookmarksByDate = list('/v2/search_engine/my');
/** The same, other orders. */
export const ReadBookmarks = list('/v2/search_engine/query');
/** The "today" view, by date. */
export const ReadRecentBookmarksByDate = list('/search_engine/today');
/** The "today" view, other orders. */
export const ReadRecentBookmarks = list('/search_engine/today/query');
/** A smart folder's cards (`aisearchId`), by date. */
export const ReadSmartFolderBookmarksByDate = list('/v2/search_engine/my/aisearch');
/** A smart folder's cards, other orders. */
export const ReadSmartFolderBookmarks = list('/v2/search_engine/my/aisearch/query');

/** Full-text search, 50 cards a page. */
export function searchBookmarksFullText(
  params: CardListParams & { page: number },
  { signal }: ListRequestOptions = {},
) {
  return apiClient.get<Card[]>('/search', { params: { ...listQuery(params), size: 50 }, signal });
}

/** Search sorted by relevance ("best-match"), 50 cards a page. */
export function searchBookmarksByRelevance(
  params: CardListParams & { page: number; keyword: string },
  { signal }: ListRequestOptions = {},
) {
  const { keyword, ...rest } = params;
  return apiClient.get<Card[]>('/card/search', {
    params: { ...listQuery(rest), pageSize: 50, keyword },
    signal,
  });
}

/**
 * The global search box's result list: the first 20 matches. A newer search cancels the one
 * still waiting, so only the newest is answered.
 */
export function quickSearchBookmarks(keyword: string) {
  return apiClient.get<Card[]>('/bookmark/search', {
    params: { keyword, page: 1, pageSize: 20 },
    cancelKey: '/bookmark/search',
  });
}

/** Recent list entries (`content`) and recently opened cards, shown before the user types. */
export function getSearchSuggestions() {
  return apiClient.get<{ content: unknown[]; bookmark: Card[] }>('/search_engine/keyword/list');
}

/** Navigation counts. */
export function getLibraryCounts() {
  return apiClient.get<{ inboxSize: number; allSize: number; starSize: number; todaySize: number }>(
    '/group/my/other',
  );
}

/** Number of archived cards (archive navigation). */
export function getArchiveCount() {
  return apiClient.get<number>('/search_engine/my/archive/count');
}

/** Archived cards of the library, a folder, a tag (empty `tagId`: untagged) or the starred view. */
export function getArchivedCount(params: {
  starTarget?: boolean;
  groupId?: string;
  tagId?: string;
}) {
  return apiClient.get<number>('/search_engine/my/archiving/count', { params });
}

/** Archived cards of the inbox. */
export function getInboxArchivedCount() {
  return apiClient.get<number>('/search_engine/inbox/archiving/count');
}

/** Archived cards of the "today" view. */
export function getTodayArchivedCount() {
  return apiClient.get<number>('/search_engine/today/archiving/count');
}

/** Archived cards of a smart folder. */
export function getSmartFolderArchivedCount(aisearchId: string) {
  return apiClient.get<number>('/search_engine/my/aisearch/archiving/count', {
    params: { aisearchId },
  });
}

/** The statistics page's record. */
export function getStatistics() {
  return apiClient.get<Record<string, unknown>>('/v2/statistical');
}
