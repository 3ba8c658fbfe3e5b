import { beforeAll, describe, expect, it } from 'vitest';
import {
  VisitBookmark,
  VisitBookmarkByBatch,
  cleanVisitList,
  clearCloudHistory,
  getBookmark,
  getCloudHistory,
  getVisitList,
  searchCloudHistory,
} from '../client';
import { dataOf, idsOf, saveCard, signInNewUser } from './library';

const visitCount = async (id: string) => (await dataOf(getBookmark(id))).visitCount;

describe('visit history', () => {
  beforeAll(() => signInNewUser('visits'));

  it('records visits one by one and in a batch, lists them and clears the list', async () => {
    const [read, first, second, unread] = idsOf([
      await saveCard({ targetURL: 'https://example.com/read' }),
      await saveCard({ targetURL: 'https://example.com/first' }),
      await saveCard({ targetURL: 'https://example.com/second' }),
      await saveCard({ targetURL: 'https://example.com/unread' }),
    ]);

    await dataOf(VisitBookmark(read));
    await dataOf(VisitBookmark(read));
    await dataOf(VisitBookmarkByBatch([first, second]));

    expect(idsOf(await dataOf(getVisitList())).sort()).toEqual([read, first, second].sort());
    expect(await visitCount(read)).toBe(2);
    expect(await visitCount(unread)).toBe(0);

    await dataOf(cleanVisitList());
    expect(await dataOf(getVisitList())).toEqual([]);
    // Clearing the history keeps what the cards know of their visits.
    expect(await visitCount(read)).toBe(2);
  });

  it('answers the browser-synced history, empty while no extension syncs it', async () => {
    expect(await dataOf(getCloudHistory())).toEqual([]);
    expect(await dataOf(searchCloudHistory('example'))).toEqual([]);
    await dataOf(clearCloudHistory());
  });
});
