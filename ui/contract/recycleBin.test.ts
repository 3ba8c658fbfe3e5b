import { beforeAll, describe, expect, it } from 'vitest';
import {
  DeleteBookmarks,
  ReadInboxBookmarksByDate,
  cleanBookmarks,
  cleanRecycleBin,
  getBookmark,
  getRecycleBin,
  recoverBookmark,
  recoverBookmarks,
} from '../client';
import type { Card } from '../model/records';
import { codeOfReply, dataOf, idsOf, saveCard, signInNewUser, succeeded } from './library';

/** Saves `count` link cards and deletes them all; gives them in creation order. */
async function binnedCards(count: number, label: string): Promise<Card[]> {
  const cards: Card[] = [];
  for (let n = 0; n < count; n += 1) {
    cards.push(await saveCard({ targetURL: `https://example.com/${label}/${n}` }));
  }
  await dataOf(DeleteBookmarks(idsOf(cards)));
  return cards;
}

const binIds = async () => idsOf(await dataOf(getRecycleBin())).sort();

describe('recycle bin', () => {
  beforeAll(() => signInNewUser('recycle'));

  it('lists deleted cards, recovers one or several, cleans some, empties the rest', async () => {
    const [one, two, three, four] = idsOf(await binnedCards(4, 'main'));
    expect(await binIds()).toEqual([one, two, three, four].sort());

    await dataOf(recoverBookmark(one));
    await dataOf(recoverBookmarks([two]));
    const inbox = idsOf(await dataOf(ReadInboxBookmarksByDate({})));
    expect(inbox.sort()).toEqual([one, two].sort());

    await dataOf(cleanBookmarks([three]));
    expect(await binIds()).toEqual([four]);
    expect(await codeOfReply(getBookmark(three))).toBe(404);

    await dataOf(cleanRecycleBin());
    expect(await succeeded(getRecycleBin())).toMatchObject({ data: [], totalCounts: 0 });
  });

  it('answers page 1 when no page is asked for', async () => {
    await binnedCards(31, 'paged');

    const unnumbered = await succeeded(getRecycleBin());
    const first = await succeeded(getRecycleBin(1));
    const second = await succeeded(getRecycleBin(2));

    expect(unnumbered).toMatchObject({ totalCounts: 31, pageCount: 2 });
    expect(idsOf(unnumbered.data)).toEqual(idsOf(first.data));
    expect(unnumbered.data).toHaveLength(30);
    expect(second.data).toHaveLength(1);
  });
});
