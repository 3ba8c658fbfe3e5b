import { beforeAll, describe, expect, it } from 'vitest';
import {
  ArchiveBookmarkToAll,
  DeleteBookmark,
  DeleteBookmarks,
  MoveBookmarks,
  ReadBookmarksByDate,
  StarBookmark,
  UpdateBookmark,
  createFolder,
  getBookmark,
  getCardContentWithMarks,
  getFolders,
  type BookmarkChange,
  getLibraryCounts,
  searchBookmarksFullText,
} from '../client';
import type { Card } from '../model/records';
import {
  codeOfReply,
  dataOf,
  idsOf,
  saveCard,
  signInAs,
  signInNewUser,
  succeeded,
} from './library';

/** The card as its detail shows it now. */
const detail = (card: Card) => dataOf(getBookmark(card.userSearchEngineID));

/** Ids of the cards a by-date list of all cards shows with these filters. */
async function listed(filter: Parameters<typeof ReadBookmarksByDate>[0] = {}) {
  return idsOf(await dataOf(ReadBookmarksByDate(filter)));
}

describe('cards', () => {
  let inboxId: string;

  beforeAll(async () => {
    await signInNewUser('cards');
    inboxId = (await dataOf(getFolders()))[0].groupId;
  });

  it('creates, reads, updates, stars, archives, moves and deletes cards', async () => {
    const link = await saveCard({ targetURL: 'https://example.com/a', title: 'A link' });
    const memo = await saveCard({ type: 2, content: 'Remember the milk', starTarget: true });
    expect(link).toMatchObject({ type: 0, title: 'A link', starTarget: false, archiving: false });
    expect(await dataOf(getCardContentWithMarks(memo.userSearchEngineID))).toEqual({
      content: 'Remember the milk',
      marks: [],
    });
    expect(await detail(memo)).toMatchObject({
      type: 2,
      content: 'Remember the milk',
      starTarget: true,
    });

    const changed = await dataOf(
      UpdateBookmark({
        userSearchEngineID: link.userSearchEngineID,
        title: 'Renamed',
        description: 'Said more',
      }),
    );
    expect(changed).toMatchObject({ title: 'Renamed', description: 'Said more' });
    expect(await detail(link)).toMatchObject({ title: 'Renamed', description: 'Said more' });

    const both = [link.userSearchEngineID, memo.userSearchEngineID];
    expect(await dataOf(StarBookmark([link.userSearchEngineID], true))).toEqual({ changed: 1 });
    expect(await listed({ starTarget: true })).toEqual(expect.arrayContaining(both));
    expect((await dataOf(getLibraryCounts())).starSize).toBe(2);
    expect(await dataOf(StarBookmark(both, false))).toEqual({ changed: 2 });
    expect(await listed({ starTarget: true })).toEqual([]);

    await dataOf(ArchiveBookmarkToAll([memo.userSearchEngineID], true));
    expect(await listed()).toEqual([link.userSearchEngineID]);
    expect(await listed({ archiving: true })).toEqual([memo.userSearchEngineID]);

    const folder = await dataOf(createFolder('Reading'));
    await dataOf(MoveBookmarks(folder.groupId, [link.userSearchEngineID]));
    expect((await detail(link)).groupId).toBe(folder.groupId);
    expect(await listed({ groupId: folder.groupId })).toEqual([link.userSearchEngineID]);

    // One card at a time, as a drag or the card's own buttons do it; an empty folder is the inbox.
    const update = (change: Omit<BookmarkChange, 'userSearchEngineID'>) =>
      dataOf(UpdateBookmark({ userSearchEngineID: link.userSearchEngineID, ...change }));
    expect(await update({ groupId: '' })).toMatchObject({ groupId: inboxId });
    expect(await update({ archiving: true })).toMatchObject({ archiving: true });
    expect(await listed({ archiving: true })).toEqual(
      expect.arrayContaining([link.userSearchEngineID, memo.userSearchEngineID]),
    );
    await update({ archiving: false });

    await dataOf(DeleteBookmark(link.userSearchEngineID));
    await dataOf(DeleteBookmarks([memo.userSearchEngineID]));
    for (const card of [link, memo]) {
      expect(await codeOfReply(getBookmark(card.userSearchEngineID))).toBe(404);
    }
  });

  it('changes only the star when an update carries only the star', async () => {
    const folder = await dataOf(createFolder('Kept'));
    const card = await saveCard({
      targetURL: 'https://example.com/star',
      title: 'Star me',
      description: 'Unchanged',
      groupId: folder.groupId,
    });
    const before = await detail(card);

    const after = await dataOf(
      UpdateBookmark({ userSearchEngineID: card.userSearchEngineID, starTarget: true }),
    );

    // Everything but the star (and the change time) stays as it was.
    const expected = { ...before, starTarget: true, updateTime: expect.any(String) };
    expect(after).toMatchObject(expected);
    expect(await detail(card)).toMatchObject(expected);
  });

  it('shows a second user nothing of the first one’s cards and lets them change none', async () => {
    const owner = await signInNewUser('cards-owner');
    const card = await saveCard({ targetURL: 'https://example.com/private', title: 'Quokka' });
    const id = card.userSearchEngineID;
    await signInNewUser('cards-other');
    const folder = await dataOf(createFolder('Theirs'));

    expect(await succeeded(ReadBookmarksByDate({}))).toMatchObject({ data: [], totalCounts: 0 });
    expect(await dataOf(searchBookmarksFullText({ keyword: 'quokka', page: 1 }))).toEqual([]);
    expect(await dataOf(getLibraryCounts())).toMatchObject({ allSize: 0, inboxSize: 0 });
    expect(await codeOfReply(getBookmark(id))).toBe(404);
    expect(await codeOfReply(UpdateBookmark({ userSearchEngineID: id, title: 'Mine' }))).toBe(404);
    for (const batch of [
      () => StarBookmark([id], true),
      () => ArchiveBookmarkToAll([id], true),
      () => MoveBookmarks(folder.groupId, [id]),
      () => DeleteBookmarks([id]),
    ]) {
      expect(await dataOf(batch())).toEqual({ changed: 0 });
    }

    await signInAs(owner);
    expect(await detail(card)).toMatchObject({ ...card, updateTime: expect.any(String) });
  });
});
