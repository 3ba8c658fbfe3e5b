import { beforeAll, describe, expect, it } from 'vitest';
import {
  ReadBookmarks,
  VisitBookmark,
  createFolder,
  getSearchSuggestions,
  quickSearchBookmarks,
  searchBookmarksByRelevance,
  searchBookmarksFullText,
} from '../client';
import { dataOf, idsOf, saveCard, signInNewUser, succeeded } from './library';

describe('search', () => {
  const ids: Record<string, string> = {};
  const named = (...names: string[]) => names.map((name) => ids[name]);

  beforeAll(async () => {
    await signInNewUser('search');
    const cards = {
      inDescription: {
        targetURL: 'https://example.com/s',
        title: 'Stripes',
        description: 'A zebra',
      },
      inMemo: { type: 2, title: 'Note', content: 'The zebra sleeps' },
      inTitle: { targetURL: 'https://example.com/c', title: 'Zebra crossing' },
      elsewhere: { targetURL: 'https://example.com/u', title: 'Unrelated' },
    } as const;
    for (const [name, fields] of Object.entries(cards)) {
      ids[name] = (await saveCard(fields)).userSearchEngineID;
    }
  });

  it('finds a word in every field, newest first, with filters and totals', async () => {
    const found = await succeeded(searchBookmarksFullText({ keyword: 'zebra', page: 1 }));
    expect(found).toMatchObject({ totalCounts: 3, pageCount: 1 });
    expect(idsOf(found.data)).toEqual(named('inTitle', 'inMemo', 'inDescription'));

    const memos = await dataOf(
      searchBookmarksFullText({ keyword: 'zebra', filters: [2], page: 1 }),
    );
    expect(idsOf(memos)).toEqual(named('inMemo'));
  });

  it('ranks a match in the title first when sorting by relevance', async () => {
    const found = idsOf(await dataOf(searchBookmarksByRelevance({ keyword: 'zebra', page: 1 })));
    expect(found[0]).toBe(ids.inTitle);
    expect(found.sort()).toEqual(named('inTitle', 'inMemo', 'inDescription').sort());
  });

  it('completes the last word while typing', async () => {
    const found = idsOf(await dataOf(quickSearchBookmarks('zeb')));
    expect(found.sort()).toEqual(named('inTitle', 'inMemo', 'inDescription').sort());
  });

  it('offers the recently opened lists and cards', async () => {
    const folder = await dataOf(createFolder('Savanna'));
    await dataOf(ReadBookmarks({ groupId: folder.groupId, page: 1 }));
    await dataOf(VisitBookmark(ids.elsewhere));

    const suggestions = await dataOf(getSearchSuggestions());

    expect(suggestions.content).toEqual([
      expect.objectContaining({ type: 4, id: folder.groupId, name: 'Savanna' }),
    ]);
    expect(idsOf(suggestions.bookmark)).toEqual(named('elsewhere'));
  });
});
