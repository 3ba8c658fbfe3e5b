import type { BookmarkChange } from '../client';
import { cardTags } from './conversions';
import { ArchiveList, BookmarkList } from './listStores';
import { isArchiveRoute, isSearchRoute, isTagRoute, routePath, type RouteQuery } from './listQuery';
import type { Card } from './wire';

/** The route a card list belongs to (the one behind the reader when the reader is open). */
export interface ListRoute {
  pathname: string;
  query: RouteQuery;
}

/** The route shown now; differs from a list's route while the reader sits over the list. */
export const currentPath = () => window.location.pathname;

/** The card after an update: the service's reply, or the old card with the change over it. */
export function updatedCard(before: Card, change: BookmarkChange, reply: unknown): Card {
  if (typeof reply === 'object' && reply !== null && 'userSearchEngineID' in reply) {
    return reply as Card;
  }
  // Tags sent as linked names only come back in the reply; the old ones are kept meanwhile.
  const fields: Partial<Card> = { ...change };
  delete fields.linkedTagNames;
  return { ...before, ...fields };
}

/** The card as a list keeps it: the list's mark count stays, tags normalised. */
export const keptCard = (before: Card, after: Card): Card => ({
  ...after,
  markCount: before.markCount,
  tags: cardTags(after),
});

/** Whether a card no longer belongs on a tag route's list. */
export function leavesTagRoute(route: ListRoute, card: Card): boolean {
  if (!isTagRoute(route.pathname)) return false;
  const tags = cardTags(card);
  return route.query.id === 'untagged'
    ? tags.length > 0
    : !tags.some((tag) => tag.tagID === route.query.id);
}

/** Whether an updated card leaves the list of `route`. */
export function leavesList(
  route: ListRoute,
  before: Card,
  after: Card,
  change: BookmarkChange,
  inboxId: string | undefined,
): boolean {
  if (change.archiving !== undefined && change.archiving !== before.archiving) return true;
  const path = routePath(route.pathname);
  if (path.startsWith('/inbox')) return after.groupId !== inboxId;
  if (path.startsWith('/starred')) return !after.starTarget;
  if (path.includes('/folder')) return !after.groupId || after.groupId !== route.query.id;
  return leavesTagRoute(route, after);
}

/** The archive view and the search's archived tab patch the archive list; others the card list. */
export function listOf(route: ListRoute) {
  const archived =
    isArchiveRoute(route.pathname) ||
    (isSearchRoute(route.pathname) && ArchiveList.getState().isGlobalSearch);
  return archived ? ArchiveList : BookmarkList;
}

/** Puts a changed card in place in a list, by id. */
export function replaceCard(list: typeof BookmarkList | typeof ArchiveList, card: Card): void {
  list.setState((state) => ({
    dataSource: state.dataSource.map((item) =>
      item.userSearchEngineID === card.userSearchEngineID ? card : item,
    ),
  }));
}

/** Removes cards from a list, by id. */
export function removeCards(
  list: typeof BookmarkList | typeof ArchiveList,
  ids: readonly string[],
) {
  const gone = new Set(ids);
  list.setState((state) => ({
    dataSource: state.dataSource.filter((card) => !gone.has(card.userSearchEngineID)),
  }));
}
