import { QueryClient, infiniteQueryOptions, queryOptions } from '@tanstack/react-query';
import {
  ExportBookmark,
  ReadDupLinkDetectList,
  ReadTags,
  getArchivedCount,
  getBookmark,
  getBookmarkSuggestTags,
  getFolders,
  getInboxArchivedCount,
  getRecentTags,
  getRecycleBin,
  getSmartFolderArchivedCount,
  getStatistics,
  getTodayArchivedCount,
  getWechatFolder,
  getWechatNotice,
  isSuccess,
  unwrapData,
  type ApiReply,
} from '../client';
import { InsightResult, InsightStatus } from './enums';
import type { Card } from './wire';

/** Every query: no retry, no reload on focus, fresh for 7 s. */
export const QUERY_DEFAULTS = { retry: false, refetchOnWindowFocus: false, staleTime: 7000 };

export function createQueryClient(): QueryClient {
  return new QueryClient({ defaultOptions: { queries: QUERY_DEFAULTS } });
}

/** The page's query cache; it lives as long as the page. */
export const queryClient = createQueryClient();

/** Every query key of the interface; the first element is the key's name. */
export const queryKeys = {
  userInfo: ['userInfo'],
  apiKey: ['apiKey'],
  tags: ['tags'],
  recentTags: ['recentTags'],
  folders: ['folders'],
  archivedFolders: ['archivedFolders'],
  bookmark: (id: string) => ['bookmark', id],
  dupLinkDetectList: (type: 0 | 1) => ['dupLinkDetectList', type],
  suggestTags: (id: string | undefined) => ['useSuggestTags', id],
  exportBookmark: ['exportBookmark'],
  insight: (engineId: string) => ['insight', engineId],
  preferedAILanguage: ['preferedAILanguage'],
  moreQas: ['moreQas'],
  archiveCount: (slug: ArchiveCountSlug, id?: string) => ['getArchiveCount', slug, id],
  statistics: ['statistics'],
  wechatNotice: ['wechatNotice'],
  wechatFolder: ['wechatFolder'],
  mailSettings: ['mailSettings'],
  domainBlackList: ['domainBlackList'],
  domainWhiteList: ['domainWhiteList'],
  userGuides: ['useUserGuides'],
  notionSyncInfo: ['useNotionSyncInfo'],
  notionSyncDatabase: ['useNotionSyncDatabase'],
  readwiseSyncInfo: ['useReadwiseSyncInfo'],
  trashedBookmarks: ['useTrashedBookmarks'],
  trashedBookmarksInfinite: ['useTrashedBookmarksInfinite'],
  unishareLinkDetail: ['useUnishareLinkDetail'],
  unishareLinkPreview: ['useUnishareLinkPreview'],
  sharePage: ['sharePage'],
  defineAPIList: ['defineAPIList'],
} as const;

/** Integration state follows the outside service: on focus and every five minutes. */
export const INTEGRATION_REFRESH = { refetchOnWindowFocus: true, refetchInterval: 300_000 };
/** Shared links may change while the window is in the background. */
export const UNISHARE_REFRESH = { refetchOnWindowFocus: true };
/** The preferred AI language is read again whenever it is used. */
export const PREFERRED_AI_LANGUAGE_OPTIONS = { staleTime: 0 };
/** The guides are asked for once, for the "Web" client. */
export const USER_GUIDES_QUERY = { type: 'Web' } as const;

export interface InsightState {
  status?: number;
  summaryResult?: number;
  aiMarkResult?: number;
}

/** Insight is polled every 3 s while the service is still producing it. */
export function insightPollInterval(insight: InsightState | undefined): number | false {
  if (!insight) return false;
  if (insight.status === InsightStatus.NotReady) return 3000;
  const pending =
    insight.summaryResult === InsightResult.Pending ||
    insight.aiMarkResult === InsightResult.Pending;
  return insight.status === InsightStatus.Generated && pending ? 3000 : false;
}

export const tagsQuery = () =>
  queryOptions({ queryKey: queryKeys.tags, queryFn: () => unwrapData(ReadTags()) });

export const recentTagsQuery = () =>
  queryOptions({ queryKey: queryKeys.recentTags, queryFn: () => unwrapData(getRecentTags()) });

export const foldersQuery = () =>
  queryOptions({ queryKey: queryKeys.folders, queryFn: () => unwrapData(getFolders()) });

export const archivedFoldersQuery = () =>
  queryOptions({
    queryKey: queryKeys.archivedFolders,
    queryFn: () => unwrapData(getFolders(true)),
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

export type ArchiveCountSlug =
  'inbox' | 'all' | 'starred' | 'today' | 'smartfolder' | 'folder' | 'tag';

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
}

/** The recycle bin page by page: page n+1 while fewer than `pageCount` pages are loaded. */
export const trashedBookmarksInfiniteQuery = () =>
  infiniteQueryOptions({
    queryKey: queryKeys.trashedBookmarksInfinite,
    initialPageParam: 1,
    queryFn: async ({ pageParam }): Promise<TrashPage> => {
      const reply = await getRecycleBin(pageParam);
      if (!isSuccess(reply)) throw new Error(reply.data?.message ?? 'Unknown Error');
      return { list: reply.data.data ?? [], pageCount: reply.data.pageCount ?? 0 };
    },
    getNextPageParam: (last: TrashPage, pages: TrashPage[]) =>
      pages.length < last.pageCount ? pages.length + 1 : undefined,
  });
