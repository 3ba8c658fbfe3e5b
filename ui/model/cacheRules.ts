import { queryClient, queryKeys } from './queryCache';
import type { Card } from './wire';

type KeyName =
  | 'userInfo'
  | 'apiKey'
  | 'tags'
  | 'preferedAILanguage'
  | 'wechatNotice'
  | 'wechatFolder'
  | 'domainBlackList'
  | 'domainWhiteList'
  | 'useNotionSyncInfo'
  | 'useNotionSyncDatabase'
  | 'useReadwiseSyncInfo'
  | 'useTrashedBookmarks'
  | 'useTrashedBookmarksInfinite'
  | 'defineAPIList';

/**
 * Reloads every query of a key after the change it depends on: user info after a nickname,
 * password, mobile or unbinding change; the API key after it is created or closed; "tags" after
 * any tag edit; the integration keys after bind, sync or unbind; the recycle bin after restore or
 * clean; and the settings keys after their own change.
 */
export function reloadQueries(name: KeyName): Promise<void> {
  return queryClient.invalidateQueries({ queryKey: [name] });
}

/** The card detail shown in the reader, after the reader changed the card. */
export function reloadBookmark(id: string): Promise<void> {
  return queryClient.invalidateQueries({ queryKey: queryKeys.bookmark(id) });
}

/** A card's insight, after a mark from an AI suggestion was kept or removed. */
export function reloadInsight(engineId: string): Promise<void> {
  return queryClient.invalidateQueries({ queryKey: queryKeys.insight(engineId) });
}

/** Both recycle-bin queries, after cards went to the bin or left it. */
export function reloadRecycleBin(): Promise<unknown> {
  return Promise.all([
    reloadQueries('useTrashedBookmarks'),
    reloadQueries('useTrashedBookmarksInfinite'),
  ]);
}

/** The archived counts of the views on screen, after archiving or restoring. */
export function reloadArchiveCounts(): Promise<void> {
  return queryClient.refetchQueries({ queryKey: ['getArchiveCount'], type: 'active' });
}

/** The e-mail saving settings start from the service again after a change. */
export function resetMailSettings(): Promise<void> {
  return queryClient.resetQueries({ queryKey: queryKeys.mailSettings });
}

/**
 * Puts an edited card's fields over its entry in a cached duplicates list (fields the edit did
 * not return are kept); a list not loaded yet is left alone.
 */
export function replaceDuplicate(type: 0 | 1, card: Partial<Card>): void {
  queryClient.setQueryData<Card[]>(queryKeys.dupLinkDetectList(type), (list) =>
    list?.map((item) =>
      item.userSearchEngineID === card.userSearchEngineID ? { ...item, ...card } : item,
    ),
  );
}

/** Reloads both duplicates lists (after a single delete on the duplicates page). */
export function reloadDuplicates(): Promise<void> {
  return queryClient.invalidateQueries({ queryKey: ['dupLinkDetectList'] });
}

/**
 * A duplicates list without the deleted cards: only cards whose address (type 0) or title
 * (type 1) still occurs at least twice stay, largest groups first, then newest update first.
 */
export function withoutDeletedDuplicates(
  list: readonly Card[],
  deletedIds: readonly string[],
  type: 0 | 1,
): Card[] {
  const deleted = new Set(deletedIds);
  const keyOf = (card: Card) => (type === 0 ? card.targetURL : card.title);
  const remaining = list.filter((card) => !deleted.has(card.userSearchEngineID));
  const sizes = new Map<string, number>();
  for (const card of remaining) sizes.set(keyOf(card), (sizes.get(keyOf(card)) ?? 0) + 1);
  const size = (card: Card) => sizes.get(keyOf(card)) ?? 0;
  return remaining
    .filter((card) => size(card) >= 2)
    .sort((a, b) => size(b) - size(a) || b.updateTime.localeCompare(a.updateTime));
}

/** Patches the cached duplicates list of a tab after a batch delete there. */
export function removeDeletedDuplicates(type: 0 | 1, deletedIds: readonly string[]): void {
  queryClient.setQueryData<Card[]>(
    queryKeys.dupLinkDetectList(type),
    (list) => list && withoutDeletedDuplicates(list, deletedIds, type),
  );
}
