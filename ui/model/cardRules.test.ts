import { describe, expect, it } from 'vitest';
import {
  canShareReading,
  cardRowHeight,
  columnCount,
  hasCopyableContent,
  hostOf,
  isCardLayout,
  isCompactLayout,
  isListLayout,
  isTitleLayout,
  manyLinksCandidates,
  manyLinksStep,
  rowPosition,
  rowsOf,
  showsEndMarker,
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
    ['a link with a snapshot', card({ archiveName: 'archive/a.html' }), true, false],
    ['a link whose snapshot is loading', card({ archiveName: 'archive/loading.html' }), false, false],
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
