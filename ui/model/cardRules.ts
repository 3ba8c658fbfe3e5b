import { hasSnapshot } from './conversions';
import { BookmarkType } from './enums';
import type { CardLayout } from './options';
import type { Card } from './wire';

/* What the card list decides from a card and its layout: predicates, sizes, thresholds. */

// ── Layouts ──────────────────────────────────────────────────────────────────

export const isCardLayout = (layout: CardLayout) => layout.includes('card');
export const isListLayout = (layout: CardLayout) => layout.includes('list');
export const isCompactLayout = (layout: CardLayout) => layout.includes('simple');
export const isTitleLayout = (layout: CardLayout) => layout.includes('title');

/** Width one card takes in the card layouts. */
export const CARD_COLUMN_WIDTH = 335;
/** Space between two card rows. */
export const CARD_ROW_GAP = 20;
/** Extra space under the last card row so it clears the bottom of the window. */
export const LAST_ROW_EXTRA = 90;
/** First guess for a list row before it is measured. */
export const LIST_ROW_ESTIMATE = 100;
/** More loaded cards than this and a fully loaded list ends with the end marker. */
export const END_MARKER_AFTER = 50;

/** Cards per row: as many 335 px columns as fit in card layouts (at least one), else one. */
export function columnCount(layout: CardLayout, width: number): number {
  if (!isCardLayout(layout)) return 1;
  return Math.max(1, Math.floor(width / CARD_COLUMN_WIDTH));
}

/** Height of a card tile. */
export const cardHeight = (layout: CardLayout) => (isCompactLayout(layout) ? 100 : 196);

/** A card layout's fixed row height; the last row gets room to clear the window's bottom. */
export function cardRowHeight(layout: CardLayout, last: boolean): number {
  return cardHeight(layout) + CARD_ROW_GAP + (last ? LAST_ROW_EXTRA : 0);
}

/** The list cut into rows of `columns` cards, in display order. */
export function rowsOf<T>(items: readonly T[], columns: number): T[][] {
  const rows: T[][] = [];
  for (let i = 0; i < items.length; i += columns) rows.push(items.slice(i, i + columns));
  return rows;
}

/** Whether the list ends with the end marker: everything loaded and more than 50 cards. */
export const showsEndMarker = (loaded: boolean, count: number) =>
  loaded && count > END_MARKER_AFTER;

/** Rounded ends of list-layout rows. */
export type RowPosition = 'first' | 'last' | 'first-and-last' | undefined;

export function rowPosition(index: number, count: number): RowPosition {
  if (count === 1) return 'first-and-last';
  if (index === 0) return 'first';
  if (index === count - 1) return 'last';
  return undefined;
}

// ── Tag chips ────────────────────────────────────────────────────────────────

/** Room the "+N" chip leaves free at the end of the chips row. */
export const MORE_CHIP_ROOM = 28;

/**
 * How many tag chips a one-line row shows: chips are added one by one while they fit; when tags
 * remain a "+N" chip follows, and while the row is then wider than the width less 28 px the
 * last chip gives way and N is counted again.
 */
export function fitChips(
  widths: readonly number[],
  gap: number,
  available: number,
  moreWidth: (remaining: number) => number,
): number {
  const rowWidth = (count: number) =>
    widths.slice(0, count).reduce((sum, width) => sum + width, 0) + gap * Math.max(0, count - 1);
  let count = 0;
  while (count < widths.length && rowWidth(count + 1) <= available) count += 1;
  if (count === widths.length) return count;
  const withMore = (n: number) => rowWidth(n) + (n > 0 ? gap : 0) + moreWidth(widths.length - n);
  while (count > 0 && withMore(count) > available - MORE_CHIP_ROOM) count -= 1;
  return count;
}

// ── Column headings of the list layouts ──────────────────────────────────────

export type SortColumn = 'title' | 'update' | 'create';

const COLUMN_KEYS: Record<SortColumn, readonly [first: string, second: string]> = {
  title: ['title-asc', 'title-desc'],
  update: ['update-date-desc', 'update-date-asc'],
  create: ['date-desc', 'date-asc'],
};

/** The order a column heading switches to: its first key, or its other one when on the first. */
export function nextColumnSort(column: SortColumn, current: string): string {
  const [first, second] = COLUMN_KEYS[column];
  return current === first ? second : first;
}

/** The heading the current order belongs to, and whether its chevron is turned over. */
export function sortColumnOf(key: string): { column?: SortColumn; flipped: boolean } {
  for (const [column, keys] of Object.entries(COLUMN_KEYS) as [SortColumn, readonly string[]][]) {
    if (keys.includes(key)) return { column, flipped: key === keys[1] };
  }
  return { flipped: false };
}

// ── Cards ────────────────────────────────────────────────────────────────────

type CardFields = Pick<Card, 'type' | 'content' | 'archiveName' | 'targetURL'> & {
  hasContent?: unknown;
};

/** Whether a card has content; list rows leave an article's text out and say `hasContent`. */
export const hasContent = (card: Pick<Card, 'content'> & { hasContent?: unknown }) =>
  Boolean(card.content) || card.hasContent === true;

export const isLinkOnly = (card: Pick<Card, 'type' | 'content'> & { hasContent?: unknown }) =>
  card.type === BookmarkType.Website && !hasContent(card);

export const isParsedArticle = (card: Pick<Card, 'type' | 'content'> & { hasContent?: unknown }) =>
  card.type === BookmarkType.Website && hasContent(card);

/** Anything a copy or export can take: a non-link card, a parsed article, or a snapshot. */
export const hasCopyableContent = (card: CardFields) =>
  card.type !== BookmarkType.Website || isParsedArticle(card) || hasSnapshot(card);

const MEDIA = new Set<number>([
  BookmarkType.Image,
  BookmarkType.Video,
  BookmarkType.Audio,
  BookmarkType.File,
]);

/** Reading can be shared for text cards that have something to read. */
export const canShareReading = (card: CardFields) => !MEDIA.has(card.type) && !isLinkOnly(card);

/** Host of a web address (after "//", up to the first ":" or "/"); empty for anything else. */
export function hostOf(address: string): string {
  const match = /^[a-z][a-z0-9+.-]*:\/\/([^:/?#]*)/i.exec(address ?? '');
  return match ? match[1] : '';
}

/** Label keys (namespace "card") of the non-link card types. */
const TYPE_LABEL: Record<number, string> = {
  [BookmarkType.Clip]: 'pd片段',
  [BookmarkType.Note]: 'sj速记',
  [BookmarkType.Image]: 'tp图片',
  [BookmarkType.Audio]: 'yp音频',
  [BookmarkType.Video]: 'sp视频',
  [BookmarkType.File]: 'wj文件',
};

/** Where a card came from: a type label key to translate, or the link's host as it is. */
export function sourceLabel(card: Pick<Card, 'type' | 'targetURL'>): {
  key?: string;
  text?: string;
} {
  if (card.type === BookmarkType.Website) return { text: hostOf(card.targetURL) };
  return { key: TYPE_LABEL[card.type] };
}

// ── Opening many links ───────────────────────────────────────────────────────

/** More candidates than this ask before opening. */
export const OPEN_WITHOUT_ASKING = 20;

export type ManyLinksStep = 'notice' | 'nothing' | 'confirm' | 'open';

/**
 * What opening a set of cards does first: the pop-up notice until it was acknowledged, nothing
 * without candidates, a confirmation above 20, else open at once.
 */
export function manyLinksStep(noticeSeen: boolean, candidates: number): ManyLinksStep {
  if (!noticeSeen) return 'notice';
  if (candidates === 0) return 'nothing';
  return candidates > OPEN_WITHOUT_ASKING ? 'confirm' : 'open';
}

/** The cards to open: links (web cards) or reader tabs (cards with content). */
export function manyLinksCandidates(cards: readonly Card[], form: 'links' | 'reader'): Card[] {
  return cards.filter((card) =>
    form === 'links' ? card.type === BookmarkType.Website : hasContent(card),
  );
}
