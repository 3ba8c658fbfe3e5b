import { describe, expect, it } from 'vitest';
import {
  canShareReading,
  cardRowHeight,
  columnCount,
  fitChips,
  hasCopyableContent,
  hostOf,
  isCardLayout,
  isCompactLayout,
  isListLayout,
  isTitleLayout,
  manyLinksCandidates,
  manyLinksStep,
  nextColumnSort,
  rowPosition,
  rowsOf,
  showsEndMarker,
  sortColumnOf,
  sourceLabel,
} from './cardRules';
import { BookmarkType } from './enums';
import type { CardLayout } from './options';
import type { Card } from './wire';

const card = (fields: Partial<Card>) =>
  ({ type: BookmarkType.Website, content: '', archiveName: '', targetURL: '', ...fields }) as Card;

describe('layouts', () => {
  it.each([
    // layout, card, list, compact, title only
    ['card', true, false, false, false],
    ['card-simple', true, false, true, false],
    ['list', false, true, false, false],
    ['list-simple', false, true, true, false],
    ['list-simple-title', false, true, true, true],
  ] as const)('%s', (layout, cardLike, listLike, compact, title) => {
    expect([
      isCardLayout(layout),
      isListLayout(layout),
      isCompactLayout(layout),
      isTitleLayout(layout),
    ]).toEqual([cardLike, listLike, compact, title]);
  });

  it.each([
    ['card', 669, 1],
    ['card', 670, 2],
    ['card', 700, 2],
    ['card-simple', 1005, 3],
    ['card', 120, 1],
    ['list', 1400, 1],
    ['list-simple-title', 0, 1],
  ] as const)('%s at %i px has %i columns', (layout, width, columns) => {
    expect(columnCount(layout as CardLayout, width)).toBe(columns);
  });

  it.each([
    ['card', false, 216],
    ['card', true, 306],
    ['card-simple', false, 120],
    ['card-simple', true, 210],
  ] as const)('%s row (last: %s) is %i px high', (layout, last, height) => {
    expect(cardRowHeight(layout, last)).toBe(height);
  });

  it('cuts the cards into rows of the column count, in order', () => {
    expect(rowsOf([1, 2, 3, 4, 5], 2)).toEqual([[1, 2], [3, 4], [5]]);
    expect(rowsOf([], 3)).toEqual([]);
  });

  it.each([
    [0, 1, 'first-and-last'],
    [0, 3, 'first'],
    [1, 3, undefined],
    [2, 3, 'last'],
  ] as const)('row %i of %i is %s', (index, count, position) => {
    expect(rowPosition(index, count)).toBe(position);
  });

  it.each([
    [true, 50, false],
    [true, 51, true],
    [false, 51, false],
  ])('loaded %s with %i cards shows the end marker: %s', (loaded, count, shown) => {
    expect(showsEndMarker(loaded, count)).toBe(shown);
  });
});

describe('card predicates', () => {
  it.each([
    // label, card, copyable, share reading
    ['a link-only page', card({}), false, false],
    ['a parsed article', card({ content: '<p>x</p>' }), true, true],
    ['an article whose text the list left out', card({ hasContent: true }), true, true],
    ['a link with a snapshot', card({ archiveName: 'archive/a.html' }), true, false],
    [
      'a link whose snapshot is loading',
      card({ archiveName: 'archive/loading.html' }),
      false,
      false,
    ],
    ['a link whose snapshot failed', card({ archiveName: 'archive/fail.html' }), false, false],
    ['a memo', card({ type: BookmarkType.Note }), true, true],
    ['a snippet', card({ type: BookmarkType.Clip }), true, true],
    ['an image', card({ type: BookmarkType.Image }), true, false],
    ['a file', card({ type: BookmarkType.File }), true, false],
  ])('%s', (_, subject, copyable, share) => {
    expect(hasCopyableContent(subject)).toBe(copyable);
    expect(canShareReading(subject)).toBe(share);
  });

  it.each([
    ['https://news.example.com/a/b', 'news.example.com'],
    ['http://localhost:8080/x', 'localhost'],
    ['https://example.org', 'example.org'],
    ['mailto:someone@example.com', ''],
    ['', ''],
    ['example.org/no-scheme', ''],
  ])('the host of %j is %j', (address, host) => {
    expect(hostOf(address)).toBe(host);
  });

  it.each([
    [card({ targetURL: 'https://a.example.com/p' }), { text: 'a.example.com' }],
    [card({ type: BookmarkType.Note }), { key: 'sj速记' }],
    [card({ type: BookmarkType.Clip }), { key: 'pd片段' }],
    [card({ type: BookmarkType.Video }), { key: 'sp视频' }],
  ])('source label %#', (subject, label) => {
    expect(sourceLabel(subject)).toEqual(label);
  });
});

describe('opening many links', () => {
  it.each([
    // notice acknowledged, candidates, first step
    [false, 3, 'notice'],
    [false, 0, 'notice'],
    [true, 0, 'nothing'],
    [true, 20, 'open'],
    [true, 21, 'confirm'],
  ] as const)('notice seen %s, %i candidates: %s', (seen, count, step) => {
    expect(manyLinksStep(seen, count)).toBe(step);
  });

  it('opens web cards as links and cards with content as reader tabs', () => {
    const cards = [
      card({ userSearchEngineID: 'web' }),
      card({ userSearchEngineID: 'article', content: 'x' }),
      card({ userSearchEngineID: 'memo', type: BookmarkType.Note, content: 'x' }),
      card({ userSearchEngineID: 'image', type: BookmarkType.Image }),
    ];
    const ids = (list: Card[]) => list.map((c) => c.userSearchEngineID);
    expect(ids(manyLinksCandidates(cards, 'links'))).toEqual(['web', 'article']);
    expect(ids(manyLinksCandidates(cards, 'reader'))).toEqual(['article', 'memo']);
  });
});

describe('tag chips on one line', () => {
  const more = () => 30;
  it.each([
    // chip widths, available width, chips shown
    ['all fit', [40, 40], 200, 2],
    ['exactly full', [50, 50], 104, 2],
    ['one overflows, "+1" fits after the first two', [40, 40, 80], 150, 2],
    ['the "+N" chip pushes a chip out', [40, 40, 80], 130, 1],
    ['nothing but "+N" fits', [120, 40], 100, 0],
    ['no tags', [], 100, 0],
  ] as const)('%s', (_, widths, available, shown) => {
    expect(fitChips(widths, 4, available, more)).toBe(shown);
  });
});

describe('column headings', () => {
  it.each([
    ['title', 'date-desc', 'title-asc'],
    ['title', 'title-asc', 'title-desc'],
    ['title', 'title-desc', 'title-asc'],
    ['update', 'title-asc', 'update-date-desc'],
    ['update', 'update-date-desc', 'update-date-asc'],
    ['update', 'update-date-asc', 'update-date-desc'],
    ['create', 'url-asc', 'date-desc'],
    ['create', 'date-desc', 'date-asc'],
    ['create', 'date-asc', 'date-desc'],
  ] as const)('%s from %s goes to %s', (column, current, next) => {
    expect(nextColumnSort(column, current)).toBe(next);
  });

  it.each([
    ['title-desc', { column: 'title', flipped: true }],
    ['update-date-desc', { column: 'update', flipped: false }],
    ['date-asc', { column: 'create', flipped: true }],
    ['url-asc', { flipped: false }],
  ] as const)('%s marks %o', (key, mark) => {
    expect(sortColumnOf(key)).toEqual(mark);
  });
});
