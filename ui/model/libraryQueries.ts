import { infiniteQueryOptions, queryOptions } from '@tanstack/react-query';
import {
  ExportBookmark,
  ReadDupLinkDetectList,
  ReadTags,
  getArchiveCount,
  getArchivedCount,
  getBookmark,
  getBookmarkSuggestTags,
  getFolders,
  getInboxArchivedCount,
  getLatestMarkedBookmarks,
  getLibraryCounts,
  getMarkCount,
  getRecentTags,
  getRecycleBin,
  getSmartFolderArchivedCount,
  getSmartFolders,
  getStatistics,
  getTodayArchivedCount,
  getWechatFolder,
  getWechatNotice,
  isSuccess,
  unwrapData,
  type ApiReply,
} from '../client';
import { queryKeys, type ArchiveCountSlug } from './queryCache';
import type { Card } from './wire';

/* Queries over the library: tags, folders, cards, duplicates, counts, recycle bin. */

export const tagsQuery = () =>
  queryOptions({ queryKey: queryKeys.tags, queryFn: () => unwrapData(ReadTags()) });

export const recentTagsQuery = () =>
  queryOptions({ queryKey: queryKeys.recentTags, queryFn: () => unwrapData(getRecentTags()) });

/** The library's folders as the service lists them, the inbox first. */
export const foldersQuery = () =>
  queryOptions({
    queryKey: queryKeys.folders,
    queryFn: async () => (await unwrapData(getFolders())) ?? [],
  });

export const archivedFoldersQuery = () =>
  queryOptions({
    queryKey: queryKeys.archivedFolders,
    queryFn: async () => (await unwrapData(getFolders(true))) ?? [],
  });

export const smartFoldersQuery = () =>
  queryOptions({
    queryKey: queryKeys.smartFolders,
    queryFn: async () => (await unwrapData(getSmartFolders())) ?? [],
  });

/** The navigation's counts: inbox, all, starred and today. */
export const libraryCountsQuery = () =>
  queryOptions({
    queryKey: queryKeys.libraryCounts,
    queryFn: () => unwrapData(getLibraryCounts()),
  });

/** Archived cards of the whole library. */
export const archiveTotalQuery = () =>
  queryOptions({ queryKey: queryKeys.archiveTotal, queryFn: () => unwrapData(getArchiveCount()) });

export const markCountQuery = () =>
  queryOptions({ queryKey: queryKeys.markCount, queryFn: () => unwrapData(getMarkCount()) });

/** Cards with the most recent marks, each with its `markCount`. */
export const latestMarkedQuery = () =>
  queryOptions({
    queryKey: queryKeys.latestMarked,
    queryFn: async () => (await unwrapData(getLatestMarkedBookmarks())) ?? [],
  });

/** Card detail; a legacy id is mapped by the endpoint first. */
export const bookmarkQuery = (id: string) =>
  queryOptions({
    queryKey: queryKeys.bookmark(id),
    queryFn: () => unwrapData(getBookmark(id)),
    enabled: id !== '',
  });

export const dupLinkDetectListQuery = (type: 0 | 1) =>
  queryOptions({
    queryKey: queryKeys.dupLinkDetectList(type),
    queryFn: () => unwrapData(ReadDupLinkDetectList(type)),
  });

export const suggestTagsQuery = (id: string | undefined) =>
  queryOptions({
    queryKey: queryKeys.suggestTags(id),
    queryFn: () => unwrapData(getBookmarkSuggestTags(id ?? '')),
    enabled: Boolean(id),
  });

/** The whole-library export, only when asked for (`refetch`). */
export const exportBookmarkQuery = () =>
  queryOptions({
    queryKey: queryKeys.exportBookmark,
    queryFn: () => unwrapData(ExportBookmark()),
    enabled: false,
  });

function archivedCountOf(slug: ArchiveCountSlug, id = ''): Promise<ApiReply<number>> {
  switch (slug) {
    case 'inbox':
      return getInboxArchivedCount();
    case 'today':
      return getTodayArchivedCount();
    case 'smartfolder':
      return getSmartFolderArchivedCount(id);
    case 'starred':
      return getArchivedCount({ starTarget: true });
    case 'folder':
      return getArchivedCount({ groupId: id });
    case 'tag':
      return getArchivedCount({ tagId: id === 'untagged' ? '' : id });
    case 'all':
      return getArchivedCount({});
  }
}

/** Archived cards in the scope of the current view (the "Archived" switch's count). */
export const archiveCountQuery = (slug: ArchiveCountSlug, id?: string) =>
  queryOptions({
    queryKey: queryKeys.archiveCount(slug, id),
    queryFn: () => unwrapData(archivedCountOf(slug, id)),
  });

export const statisticsQuery = () =>
  queryOptions({ queryKey: queryKeys.statistics, queryFn: () => unwrapData(getStatistics()) });

export const wechatNoticeQuery = () =>
  queryOptions({ queryKey: queryKeys.wechatNotice, queryFn: () => unwrapData(getWechatNotice()) });

export const wechatFolderQuery = () =>
  queryOptions({ queryKey: queryKeys.wechatFolder, queryFn: () => unwrapData(getWechatFolder()) });

export const trashedBookmarksQuery = () =>
  queryOptions({
    queryKey: queryKeys.trashedBookmarks,
    queryFn: () => unwrapData(getRecycleBin()),
  });

interface TrashPage {
  list: Card[];
  pageCount: number;
  /** Cards in the bin, on every page. */
  total: number;
}

/** The recycle bin page by page: page n+1 while fewer than `pageCount` pages are loaded. */
export const trashedBookmarksInfiniteQuery = () =>
  infiniteQueryOptions({
    queryKey: queryKeys.trashedBookmarksInfinite,
    initialPageParam: 1,
    queryFn: async ({ pageParam }): Promise<TrashPage> => {
      const reply = await getRecycleBin(pageParam);
      if (!isSuccess(reply)) throw new Error(reply.data?.message ?? 'Unknown Error');
      return {
        list: reply.data.data ?? [],
        pageCount: reply.data.pageCount ?? 0,
        total: reply.data.totalCounts ?? 0,
      };
    },
    getNextPageParam: (last: TrashPage, pages: TrashPage[]) =>
      pages.length < last.pageCount ? pages.length + 1 : undefined,
  });
