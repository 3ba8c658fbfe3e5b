/**
 * The list store, its page loaders, the rules by which changes patch the lists, the remote-change
 * poll, and the query cache. Views read library data only through these.
 */
export { BookmarkList, ArchiveList, MarkList, bookmarkDeepSearch } from './listStores';
export type { BookmarkListFields, ArchiveListFields, MarkListFields } from './listStores';
export { Archive, Mark, Folder } from './libraryStores';
export * from './libraryData';
export { History, Reader, User, Platform, Dragger } from './viewStores';
export type { DragType } from './viewStores';
export { Bookmark } from './bookmarkStore';
export type { BookmarkForm, CardChangeArgs } from './bookmarkStore';
export type { ListRoute } from './cardPatch';
export { useFetchBookmarks, useFetchArchivedBookmarks } from './useFetchBookmarks';
export { useFetchMarks } from './useFetchMarks';
export {
  buildBookmarkQuery,
  buildMarkQuery,
  isSaveRoute,
  isTagRoute,
  isArchiveRoute,
  isCardRoute,
  isDuplicatesRoute,
  isHighlightsRoute,
  isSearchRoute,
} from './listQuery';
export type { CardListFilter, MarkListFilter, RouteQuery } from './listQuery';
export { reloadUnlessSelecting, startChangePoll } from './changePoll';
export * from './queryCache';
export * from './libraryQueries';
export * from './serviceQueries';
export * from './cacheRules';
