import { queryOptions } from '@tanstack/react-query';
import {
  ReadAPIKey,
  getArticleSites,
  getCustomActions,
  getFileReadAddress,
  getInsight,
  getLibraryInfo,
  getMailSettings,
  getMoreQas,
  getNotionDatabases,
  getNotionSyncInfo,
  getPreferredAILanguage,
  getReadwiseSyncInfo,
  getSharePage,
  getUnishareLinkDetail,
  getUnishareLinkPreview,
  getUserGuides,
  getUserInfo,
  unwrapData,
  type Insight,
  type ShareTarget,
} from '../client';
import { InsightResult, InsightStatus } from './enums';
import { queryKeys } from './queryCache';

/* Queries of the account, AI insight, settings, integrations and sharing. */

export const userInfoQuery = () =>
  queryOptions({ queryKey: queryKeys.userInfo, queryFn: () => unwrapData(getUserInfo()) });

export const apiKeyQuery = () =>
  queryOptions({ queryKey: queryKeys.apiKey, queryFn: () => unwrapData(ReadAPIKey()) });

/** Insight is polled every 3 s while the service is still producing it. */
export function insightPollInterval(insight: Partial<Insight> | undefined): number | false {
  if (!insight) return false;
  if (insight.status === InsightStatus.NotReady) return 3000;
  const pending =
    insight.summaryResult === InsightResult.Pending ||
    insight.aiMarkResult === InsightResult.Pending;
  return insight.status === InsightStatus.Generated && pending ? 3000 : false;
}

export const insightQuery = (engineId: string) =>
  queryOptions({
    queryKey: queryKeys.insight(engineId),
    queryFn: () => unwrapData(getInsight(engineId)),
    refetchInterval: (query) => insightPollInterval(query.state.data ?? undefined),
  });

/** Read afresh whenever it is used: it is never fresh. */
export const preferredAILanguageQuery = () =>
  queryOptions({
    queryKey: queryKeys.preferedAILanguage,
    queryFn: () => unwrapData(getPreferredAILanguage()),
    staleTime: 0,
  });

export const moreQasQuery = (cardId: string) =>
  queryOptions({
    queryKey: queryKeys.moreQas(cardId),
    queryFn: () => unwrapData(getMoreQas(cardId)),
  });

export const mailSettingsQuery = () =>
  queryOptions({ queryKey: queryKeys.mailSettings, queryFn: () => unwrapData(getMailSettings()) });

/** The never-parse (black) or always-parse (white) site list. */
export const domainListQuery = (list: 'black' | 'white') =>
  queryOptions({
    queryKey: list === 'black' ? queryKeys.domainBlackList : queryKeys.domainWhiteList,
    queryFn: () => unwrapData(getArticleSites(list === 'white')),
  });

/** A private file's presigned read query; the service's lasts ten minutes, so it is renewed after five. */
export const fileReadAddressQuery = (key: string) =>
  queryOptions({
    queryKey: queryKeys.fileReadAddress(key),
    queryFn: () => unwrapData(getFileReadAddress(key)),
    staleTime: 5 * 60_000,
    gcTime: 5 * 60_000,
    refetchOnWindowFocus: false,
  });

export const userGuidesQuery = (lang: 'zh' | 'en') =>
  queryOptions({
    queryKey: queryKeys.userGuides(lang),
    queryFn: () => unwrapData(getUserGuides(lang)),
    refetchInterval: false,
    refetchOnWindowFocus: false,
  });

/** Integration state follows the outside service: on focus and every five minutes. */
const INTEGRATION_REFRESH_MS = 300_000;
const INTEGRATION_REFRESH = {
  refetchOnWindowFocus: true,
  refetchInterval: INTEGRATION_REFRESH_MS,
} as const;
/** While the service's sync job runs, its state is read every 1.5 s until it settles. */
const SYNC_PENDING_POLL_MS = 1500;

/** How soon sync information is read again: soon while any sync in it is still pending. */
export function syncInfoPollInterval(info: object | null | undefined): number {
  if (!info) return INTEGRATION_REFRESH_MS;
  const results = ['collectionsLastSyncResult', 'annotationsLastSyncResult', 'lastSyncResult'].map(
    (field) => (info as Record<string, unknown>)[field],
  );
  return results.includes('pending') ? SYNC_PENDING_POLL_MS : INTEGRATION_REFRESH_MS;
}

export const notionSyncInfoQuery = () =>
  queryOptions({
    queryKey: queryKeys.notionSyncInfo,
    queryFn: () => unwrapData(getNotionSyncInfo()),
    refetchOnWindowFocus: true,
    refetchInterval: (query) => syncInfoPollInterval(query.state.data),
  });

export const notionSyncDatabaseQuery = () =>
  queryOptions({
    queryKey: queryKeys.notionSyncDatabase,
    queryFn: () => unwrapData(getNotionDatabases()),
    ...INTEGRATION_REFRESH,
  });

export const readwiseSyncInfoQuery = () =>
  queryOptions({
    queryKey: queryKeys.readwiseSyncInfo,
    queryFn: () => unwrapData(getReadwiseSyncInfo()),
    refetchOnWindowFocus: true,
    refetchInterval: (query) => syncInfoPollInterval(query.state.data),
  });

/** A share's state may change in another window; read again on focus. */
export const unishareLinkDetailQuery = (target: ShareTarget) =>
  queryOptions({
    queryKey: queryKeys.unishareLinkDetail(target),
    queryFn: () => unwrapData(getUnishareLinkDetail(target)),
    refetchOnWindowFocus: true,
  });

export const unishareLinkPreviewQuery = (params: Readonly<Record<string, string>>) =>
  queryOptions({
    queryKey: queryKeys.unishareLinkPreview(params),
    queryFn: () => unwrapData(getUnishareLinkPreview({ ...params })),
    refetchOnWindowFocus: true,
  });

export const sharePageQuery = (name: string) =>
  queryOptions({
    queryKey: queryKeys.sharePage(name),
    queryFn: () => unwrapData(getSharePage(name)),
  });

/** The user's custom reader actions. */
export const defineAPIListQuery = () =>
  queryOptions({
    queryKey: queryKeys.defineAPIList,
    queryFn: () => unwrapData(getCustomActions()),
  });

/** Where the library lives and its size, read afresh each time the page opens. */
export const libraryInfoQuery = () =>
  queryOptions({
    queryKey: queryKeys.libraryInfo,
    queryFn: () => unwrapData(getLibraryInfo()),
    staleTime: 0,
  });
