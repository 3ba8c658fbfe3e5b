import { QueryClient } from '@tanstack/react-query';
import type { ShareTarget } from '../client';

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
  smartFolders: ['smartFolders'],
  libraryCounts: ['libraryCounts'],
  archiveTotal: ['archiveTotal'],
  markCount: ['markCount'],
  latestMarked: ['latestMarked'],
  bookmark: (id: string) => ['bookmark', id],
  dupLinkDetectList: (type: 0 | 1) => ['dupLinkDetectList', type],
  suggestTags: (id: string | undefined) => ['useSuggestTags', id],
  exportBookmark: ['exportBookmark'],
  insight: (engineId: string) => ['insight', engineId],
  preferedAILanguage: ['preferedAILanguage'],
  moreQas: (cardId: string) => ['moreQas', cardId],
  archiveCount: (slug: ArchiveCountSlug, id?: string) => ['getArchiveCount', slug, id],
  statistics: ['statistics'],
  wechatNotice: ['wechatNotice'],
  wechatFolder: ['wechatFolder'],
  mailSettings: ['mailSettings'],
  domainBlackList: ['domainBlackList'],
  domainWhiteList: ['domainWhiteList'],
  userGuides: (lang: 'zh' | 'en') => ['useUserGuides', lang],
  onboardingArticles: ['onboardingArticles'],
  notionSyncInfo: ['useNotionSyncInfo'],
  libraryInfo: ['libraryInfo'],
  notionSyncDatabase: ['useNotionSyncDatabase'],
  readwiseSyncInfo: ['useReadwiseSyncInfo'],
  trashedBookmarks: ['useTrashedBookmarks'],
  trashedBookmarksInfinite: ['useTrashedBookmarksInfinite'],
  unishareLinkDetail: (target: ShareTarget) => ['useUnishareLinkDetail', target],
  unishareLinkPreview: (params: Readonly<Record<string, string>>) => [
    'useUnishareLinkPreview',
    params,
  ],
  sharePage: (name: string) => ['sharePage', name],
  defineAPIList: ['defineAPIList'],
  fileReadAddress: (key: string) => ['fileReadAddress', key],
} as const;

/** The views whose archived count the "Archived" switch shows. */
export type ArchiveCountSlug =
  'inbox' | 'all' | 'starred' | 'today' | 'smartfolder' | 'folder' | 'tag';
