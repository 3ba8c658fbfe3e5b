import { beforeAll, describe, expect, it } from 'vitest';
import {
  ArchiveBookmarkToAll,
  DeleteBookmark,
  ReadBookmarks,
  ReadBookmarksByDate,
  ReadInboxBookmarks,
  ReadInboxBookmarksByDate,
  ReadRecentBookmarks,
  ReadRecentBookmarksByDate,
  createFolder,
  getArchiveCount,
  getArchivedCount,
  getInboxArchivedCount,
  getLibraryCounts,
  getTodayArchivedCount,
  type CardListParams,
} from '../client';
import type { Card } from '../model/records';
import { dataOf, idsOf, saveCard, signInNewUser, succeeded } from './library';

const PAGE_SIZE = 30;

/** Follows a by-date list page by page, each from the last card of the one before. */
async function walkByDate(params: CardListParams): Promise<string[]> {
  const seen: string[] = [];
  for (;;) {
    const lastBookmarkId = seen.at(-1);
    const page = await dataOf(ReadInboxBookmarksByDate({ ...params, lastBookmarkId }));
    seen.push(...idsOf(page));
    if (page.length < PAGE_SIZE) return seen;
  }
}

describe('card lists: paging', () => {
  let created: Card[];
  const newestFirst = () => idsOf(created).reverse();

  beforeAll(async () => {
    await signInNewUser('paging');
    created = [];
    // Two-digit numbers keep title order equal to creation order.
    for (let n = 0; n < 35; n += 1) {
      created.push(
        await saveCard({ targetURL: `https://example.com/${n}`, title: `Card ${n + 10}` }),
      );
    }
  });

  it('answers the first by-date page with the totals', async () => {
    const first = await succeeded(ReadInboxBookmarksByDate({}));
    expect(first).toMatchObject({ totalCounts: 35, pageCount: 2 });
    expect(idsOf(first.data)).toEqual(newestFirst().slice(0, PAGE_SIZE));
  });

  it.each([
    ['newest first', false, newestFirst],
    ['oldest first', true, () => idsOf(created)],
  ])('pages by date with the cursor, %s, neither skipping nor repeating', async (_, asc, order) => {
    expect(await walkByDate({ asc })).toEqual(order());
  });

  const byAddress = (cards: Card[]) =>
    idsOf([...cards].sort((a, b) => (a.targetURL < b.targetURL ? -1 : 1)));

  it.each<[string, CardListParams, (cards: Card[]) => string[]]>([
    ['title A-Z, page 2', { orderType: 1, asc: true, page: 2 }, (cards) => idsOf(cards).slice(30)],
    [
      'title Z-A, page 1',
      { orderType: 1, asc: false, page: 1 },
      (cards) => idsOf(cards).reverse().slice(0, 30),
    ],
    // Addresses end in 0..34, so their text order is not the order of creation.
    [
      'address A-Z, page 1',
      { orderType: 2, asc: true, page: 1 },
      (cards) => byAddress(cards).slice(0, 30),
    ],
    [
      'address Z-A, page 2',
      { orderType: 2, asc: false, page: 2 },
      (cards) => byAddress(cards).reverse().slice(30),
    ],
    [
      'changed latest, page 1',
      { orderType: 3, asc: false, page: 1 },
      (cards) => idsOf(cards).reverse().slice(0, 30),
    ],
    [
      'created oldest, page 2',
      { orderType: 4, asc: true, page: 2 },
      (cards) => idsOf(cards).slice(30),
    ],
  ])('pages the query form by number: %s', async (_, params, expected) => {
    for (const read of [ReadInboxBookmarks, ReadBookmarks, ReadRecentBookmarks]) {
      const page = await succeeded(read(params));
      expect(page).toMatchObject({ totalCounts: 35, pageCount: 2 });
      expect(idsOf(page.data)).toEqual(expected(created));
    }
  });

  it('continues after the cursor card even when it was deleted between pages', async () => {
    const first = idsOf(await dataOf(ReadInboxBookmarksByDate({})));
    const cursor = first.at(-1)!;
    await dataOf(DeleteBookmark(cursor));

    const second = idsOf(await dataOf(ReadInboxBookmarksByDate({ lastBookmarkId: cursor })));

    expect([...first, ...second]).toEqual(newestFirst());
  });
});

describe('card lists: filters and counts', () => {
  const ids: Record<string, string> = {};
  let folderId: string;

  beforeAll(async () => {
    await signInNewUser('filters');
    folderId = (await dataOf(createFolder('Filed'))).groupId;
    const cards = {
      guide: {
        targetURL: 'https://example.com/g',
        title: 'Alpha guide',
        starTarget: true,
        groupId: folderId,
      },
      host: { targetURL: 'https://alpha.example.net/', title: 'Other' },
      memo: { type: 2, content: 'a memo', title: 'Note' },
      percent: { targetURL: 'https://example.com/p', title: '100% sure' },
      archived: { targetURL: 'https://example.com/alpha', title: 'Alpha archived' },
    } as const;
    for (const [name, fields] of Object.entries(cards)) {
      ids[name] = (await saveCard(fields)).userSearchEngineID;
    }
    await dataOf(ArchiveBookmarkToAll([ids.archived], true));
  });

  it.each<[string, () => CardListParams, string[]]>([
    ['unarchived by default', () => ({}), ['guide', 'host', 'memo', 'percent']],
    ['archived', () => ({ archiving: true }), ['archived']],
    ['starred', () => ({ starTarget: true }), ['guide']],
    ['one folder', () => ({ groupId: folderId }), ['guide']],
    ['memos', () => ({ filters: [2] }), ['memo']],
    ['links and memos', () => ({ filters: [0, 2] }), ['guide', 'host', 'memo', 'percent']],
    [
      'links without an article',
      () => ({ filters: [0], isArticle: false }),
      ['guide', 'host', 'percent'],
    ],
    ['links with an article', () => ({ filters: [0], isArticle: true }), []],
    ['keyword in any field', () => ({ keyword: 'alpha' }), ['guide', 'host']],
    [
      'keyword in any field, all fields named',
      () => ({ keyword: 'alpha', fieldType: -1 }),
      ['guide', 'host'],
    ],
    ['keyword in the title', () => ({ keyword: 'alpha', fieldType: 0 }), ['guide']],
    ['keyword in the address', () => ({ keyword: 'alpha', fieldType: 1 }), ['host']],
    ['keyword taken literally', () => ({ keyword: '%' }), ['percent']],
  ])('narrows the list: %s', async (_, filter, expected) => {
    for (const read of [ReadBookmarksByDate, ReadBookmarks]) {
      const found = idsOf(await dataOf(read({ ...filter(), page: 1 })));
      expect(found.sort()).toEqual(expected.map((name) => ids[name]).sort());
    }
  });

  it('counts the library and the archived cards of each view', async () => {
    expect(await dataOf(getLibraryCounts())).toEqual({
      inboxSize: 3,
      allSize: 4,
      starSize: 1,
      todaySize: 4,
    });
    expect(await dataOf(getArchiveCount())).toBe(1);
    expect(await dataOf(getInboxArchivedCount())).toBe(1);
    expect(await dataOf(getTodayArchivedCount())).toBe(1);
    expect(await dataOf(getArchivedCount({ groupId: folderId }))).toBe(0);
    expect(await dataOf(getArchivedCount({}))).toBe(1);
  });

  it('lists today’s cards', async () => {
    const today = idsOf(await dataOf(ReadRecentBookmarksByDate({}))).sort();
    expect(today).toEqual(['guide', 'host', 'memo', 'percent'].map((name) => ids[name]).sort());
  });
});
