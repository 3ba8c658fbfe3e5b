import { leavesList, type ListRoute } from '../model/cardPatch';
import { hasContent } from '../model/cardRules';
import { cardTags } from '../model/conversions';
import { BookmarkType } from '../model/enums';
import { readToolbarActions } from '../model/keys';
import type { Card } from '../model/wire';

/* What the reader shows for a card: its tabs, the first one, the toolbar, the list on closing. */

export type ReaderTab = 'content' | 'webpage' | 'snapshot';

/** The tabs of the header, in order; "webpage" is a link, not a tab that can be chosen. */
export function readerTabs(card: Card): ReaderTab[] {
  const { type, targetURL, archiveName } = card;
  const content: ReaderTab[] = hasContent(card) ? ['content'] : [];
  if (type === BookmarkType.Clip && !targetURL && archiveName) return [...content, 'snapshot'];
  if (
    type === BookmarkType.Website ||
    ((type === BookmarkType.Clip || type === BookmarkType.Image) && targetURL)
  ) {
    return [
      ...(type === BookmarkType.Website ? content : ['content' as const]),
      'webpage',
      'snapshot',
    ];
  }
  return ['content'];
}

/** The tab shown first: the snapshot when asked for or when a link has no article. */
export function firstTab(card: Card, tabQuery: string | null): ReaderTab {
  if (tabQuery === 'html') return 'snapshot';
  return card.type !== BookmarkType.Website || hasContent(card) ? 'content' : 'snapshot';
}

/** Every toolbar action, in the order the "More" menu and the manager list them. */
export const TOOLBAR_KEYS = [
  'customAction',
  'share',
  'openLink',
  'copyLink',
  'copyContent',
  'export',
  'starred',
  'move',
  'edit',
  'style',
  'rule',
  'archive',
  'delete',
  'customMenu',
  'more',
  'assistant',
] as const;
export type ToolbarKey = (typeof TOOLBAR_KEYS)[number];

export const isToolbarKey = (key: string): key is ToolbarKey =>
  (TOOLBAR_KEYS as readonly string[]).includes(key);

/** The pinned actions as stored, unknown keys dropped, "more" always last when it was missing. */
export function pinnedActions(stored: readonly string[] = readToolbarActions()): ToolbarKey[] {
  const known = stored.filter(isToolbarKey).filter((key, i, all) => all.indexOf(key) === i);
  return known.includes('more') ? known : [...known, 'more'];
}

export const PIN_LIMIT = 5;

/** Pins `key` at the front; null when the toolbar is full (it stays as it was). */
export function pinAction(pinned: readonly ToolbarKey[], key: ToolbarKey): ToolbarKey[] | null {
  if (pinned.includes(key)) return [...pinned];
  if (pinned.length >= PIN_LIMIT) return null;
  return [key, ...pinned];
}

/** Unpins `key`; "more" stays. */
export const unpinAction = (pinned: readonly ToolbarKey[], key: ToolbarKey) =>
  key === 'more' ? [...pinned] : pinned.filter((item) => item !== key);

/** How closing the reader changes the list below it. */
export type ClosePatch = { remove: string } | { replace: Card } | null;

/**
 * The list patch on closing: a card archived, deleted or moved off the list goes; otherwise
 * the list shows the card as it is now.
 */
export function closePatch(
  route: ListRoute,
  opened: Card,
  current: Card | undefined,
  deleted: boolean,
  inboxId: string | undefined,
): ClosePatch {
  const id = opened.userSearchEngineID;
  if (deleted) return { remove: id };
  if (!current) return null;
  const change = { userSearchEngineID: id, archiving: current.archiving };
  if (leavesList(route, opened, current, change, inboxId)) return { remove: id };
  return { replace: { ...current, tags: cardTags(current) } };
}
