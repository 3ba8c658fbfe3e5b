import {
  toMarkRecord,
  type BookmarkType,
  type Card,
  type LinkedName,
  type Mark,
} from '../model/records';
import { joined, jsonText, searchEngines, segment } from './fields';
import { apiClient } from './http/apiClient';
import type { ApiReply } from './http/envelope';
import { currentId } from './legacyIds';

/** One card with its `content` (reader, edit form, refreshing one card of a list). */
export async function getBookmark(bookmarkId: string): Promise<ApiReply<Card>> {
  const id = await currentId(bookmarkId, 'card');
  if (typeof id !== 'string') return id;
  return apiClient.get<Card>('/v4/bookmark/detail', { params: { bookmarkId: id } });
}

/** The reader's content of a card with its marks, renamed to the reader's mark fields. */
export async function getCardContentWithMarks(cardId: string) {
  const reply = await apiClient.get<{ content: string; marks: Record<string, unknown>[] }>(
    'card/content/withMarks',
    { params: { cardId } },
  );
  const data = reply.data?.data;
  if (data && Array.isArray(data.marks)) {
    data.marks = data.marks.map((mark) => toMarkRecord(mark, 'reader'));
  }
  return reply as ApiReply<{ content: string; marks: Mark[] }>;
}

/** Cover candidates for a website, clip or memo card. */
export function getBookmarkSuggestCovers(id: string) {
  return apiClient.get<unknown[]>('/search_engine/suggest/covers', { params: { id } });
}

/** Suggested tags for a card. */
export function getBookmarkSuggestTags(id: string) {
  return apiClient.get<unknown[]>('/search_engine/suggest/tags', { params: { id } });
}

/** Fields of a new card; each caller sends only those it has. */
export interface NewBookmark {
  type?: BookmarkType;
  targetURL?: string;
  title?: string;
  description?: string;
  content?: string;
  groupId?: string;
  starTarget?: boolean;
  cover?: string;
  coverOriginal?: string;
  resourceUrl?: string;
  needRefreshTitle?: boolean;
  /** Tag names; sent joined in `tagsStr` with `isTagNames` true. */
  tagsStr?: readonly string[];
  /** Sent as JSON text. */
  archiveImgs?: unknown;
}

/** Saves a new card. */
export function CreateBookmark(card: NewBookmark) {
  const { tagsStr, archiveImgs, ...fields } = card;
  return apiClient.post<Card>('/v2/search_engine/new', {
    ...fields,
    isTagNames: tagsStr ? true : undefined,
    tagsStr: joined(tagsStr),
    archiveImgs: jsonText(archiveImgs),
  });
}

/** A change to one card: its id plus only the fields that change. */
export interface BookmarkChange {
  userSearchEngineID: string;
  title?: string;
  description?: string;
  content?: string;
  starTarget?: boolean;
  /** Empty for no folder. */
  groupId?: string;
  cover?: string;
  coverOriginal?: string;
  archiving?: boolean;
  /** Replaces the card's tags; sent as JSON text. */
  linkedTagNames?: readonly LinkedName[];
}

/** Changes one card. */
export function UpdateBookmark(change: BookmarkChange) {
  const { linkedTagNames, ...fields } = change;
  return apiClient.post<Card>('/v3/search_engine/update', {
    ...fields,
    linkedTagNames: jsonText(linkedTagNames),
  });
}

/** The same request as `UpdateBookmark`; the list patches it differently afterwards. */
export const updateBookmarkV3 = UpdateBookmark;

/** Stars or unstars cards. */
export function StarBookmark(cardIds: readonly string[], starTarget: boolean) {
  return apiClient.post('/search_engines/updateToStarTarget', {
    starTarget,
    searchEngines: searchEngines(cardIds),
  });
}

/** Archives or restores cards. */
export function ArchiveBookmarkToAll(cardIds: readonly string[], archiving: boolean) {
  return apiClient.post('/search_engines/updateToArchiving', {
    archiving,
    searchEngines: searchEngines(cardIds),
  });
}

/** Moves cards into a folder. */
export function MoveBookmarks(folderId: string, cardIds: readonly string[]) {
  return apiClient.post(`/search_engines/moveToGroup/${segment(folderId)}`, {
    searchEngines: searchEngines(cardIds),
  });
}

/** Batch tag editing: removes tags from and adds tags (by linked name) to several cards. */
export function updateTagsForNameV2(change: {
  searchEngineIds: readonly string[];
  deleteTagIds: readonly string[];
  addLinkedTagNames: readonly LinkedName[];
}) {
  return apiClient.post<{ searchEngines: Card[] }>('/v2/search_engines/updateTagsForName', {
    searchEngineIds: joined(change.searchEngineIds),
    deleteTagIds: joined(change.deleteTagIds),
    addLinkedTagNames: jsonText(change.addLinkedTagNames),
  });
}

/** Moves one card to the recycle bin. */
export function DeleteBookmark(cardId: string) {
  return apiClient.post(`/search_engine/delete/${segment(cardId)}`);
}

/** Moves cards to the recycle bin. */
export function DeleteBookmarks(cardIds: readonly string[]) {
  return apiClient.post('/search_engines/delete', { searchEngines: searchEngines(cardIds) });
}

/** Saves a shared card into the library, by the share name from the shared page's address. */
export function AddBookmarkFromShare(name: string) {
  return apiClient.post('/search_engine/share/collect', { name });
}

/** Records that a card was opened. */
export function VisitBookmark(cardId: string) {
  return apiClient.post(`/bookmarks/visit/${segment(cardId)}`);
}

/** Records that several cards' addresses were opened at once. */
export function VisitBookmarkByBatch(cardIds: readonly string[]) {
  return apiClient.post('/bookmarks/visitAll', { searchEngines: searchEngines(cardIds) });
}

/** Cards that share an address (`type` 0) or a title (1). */
export function ReadDupLinkDetectList(type: 0 | 1) {
  return apiClient.get<Card[]>('/v2/search_engine/duplicate', { params: { type, detail: true } });
}

/** Every card of a folder (opening all its links). */
export function getFolderBookmarks(groupId: string) {
  return apiClient.get<Card[]>('/group/search_engine/all', { params: { groupId } });
}
