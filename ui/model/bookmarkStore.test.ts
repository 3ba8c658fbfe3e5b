import { QueryObserver } from '@tanstack/react-query';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearToasts, fakeService, type SentRequest, routeOf } from '../test/api';
import { Bookmark } from './bookmarkStore';
import { withoutDeletedDuplicates } from './cacheRules';
import { foldersQuery, libraryCountsQuery } from './libraryQueries';
import { ArchiveList, BookmarkList, archiveListInitial, bookmarkListInitial } from './listStores';
import { queryClient, queryKeys } from './queryCache';
import type { Card } from './wire';

const card = (id: string, fields: Partial<Card> = {}) =>
  ({
    userSearchEngineID: id,
    title: id,
    groupId: 'A',
    tags: [],
    starTarget: false,
    archiving: false,
    markCount: 0,
    ...fields,
  }) as Card;

/** A service that answers every request with 200; the card update echoes `reply`. */
function service(reply: (request: SentRequest) => unknown = () => null) {
  return fakeService((request) => ({ body: { code: 200, message: '', data: reply(request) } }));
}

const listIds = () => BookmarkList.getState().dataSource.map((c) => c.userSearchEngineID);

beforeEach(() => {
  window.history.replaceState(null, '', '/all');
  BookmarkList.setState(bookmarkListInitial({ pathname: '/all', search: '' }));
  ArchiveList.setState(archiveListInitial({ pathname: '/all', search: '' }));
  queryClient.clear();
});
afterEach(clearToasts);

describe('a changed card on its list', () => {
  it.each([
    // label, route, card before, change, card the service returns, stays in the list
    [
      'moved to another folder on /folder',
      { pathname: '/folder', query: { id: 'A' } },
      card('c1', { markCount: 3 }),
      { groupId: 'B' },
      card('c1', { groupId: 'B' }),
      false,
    ],
    [
      'retitled on /folder',
      { pathname: '/folder', query: { id: 'A' } },
      card('c1', { markCount: 3 }),
      { title: 'new' },
      card('c1', { title: 'new' }),
      true,
    ],
    [
      'unstarred on /starred',
      { pathname: '/starred', query: {} },
      card('c1', { starTarget: true }),
      { starTarget: false },
      card('c1'),
      false,
    ],
    [
      'archived on /all',
      { pathname: '/all', query: {} },
      card('c1'),
      { archiving: true },
      card('c1', { archiving: true }),
      false,
    ],
    [
      'tagged on /tag?id=untagged',
      { pathname: '/tag', query: { id: 'untagged' } },
      card('c1'),
      { linkedTagNames: [{ name: 'x' }] },
      card('c1', { tags: [{ tagID: 't1', name: 'x' }] }),
      false,
    ],
    [
      'losing the open tag on /tag',
      { pathname: '/tag', query: { id: 't1' } },
      card('c1', { tags: [{ tagID: 't1', name: 'x' }] }),
      { linkedTagNames: [] },
      card('c1', { tags: [] }),
      false,
    ],
    [
      'keeping the open tag on /tag',
      { pathname: '/tag', query: { id: 't1' } },
      card('c1', { tags: [{ tagID: 't1', name: 'x' }] }),
      { linkedTagNames: [{ name: 'x' }, { name: 'y' }] },
      card('c1', {
        tags: [
          { tagID: 't1', name: 'x' },
          { tagID: 't2', name: 'y' },
        ],
      }),
      true,
    ],
  ])('%s', async (_label, route, before, change, after, stays) => {
    BookmarkList.getState().setBookmarkList([before, card('c2')]);
    window.history.replaceState(null, '', route.pathname);
    service((request) => (routeOf(request) === '/v3/search_engine/update' ? after : null));
    await Bookmark.getState().updateV3({
      payload: { userSearchEngineID: 'c1', ...change },
      dataSource: before,
      location: { pathname: route.pathname },
      queryParams: route.query,
    });
    expect(listIds()).toEqual(stays ? ['c1', 'c2'] : ['c2']);
    if (stays) {
      expect(BookmarkList.getState().dataSource[0]).toMatchObject({
        ...after,
        markCount: before.markCount,
      });
    }
  });

  it('leaves every list untouched when the service refuses', async () => {
    const before = card('c1', { starTarget: true });
    BookmarkList.getState().setBookmarkList([before]);
    fakeService(() => ({ body: { code: -1, message: 'no', data: null } }));
    await Bookmark.getState().update({
      payload: { userSearchEngineID: 'c1', starTarget: false },
      dataSource: before,
      location: { pathname: '/starred' },
      queryParams: {},
    });
    expect(BookmarkList.getState().dataSource).toEqual([before]);
  });

  it('hands the card to the open reader and fixes the list behind it', async () => {
    const before = card('c1');
    BookmarkList.getState().setBookmarkList([before, card('c2')]);
    window.history.replaceState(null, '', '/card?id=c1');
    service(() => card('c1', { archiving: true }));
    const change = { userSearchEngineID: 'c1', archiving: true };
    const args = { dataSource: before, location: { pathname: '/all' }, queryParams: {} };
    await Bookmark.getState().update({ payload: change, ...args });
    expect(
      JSON.parse(sessionStorage.getItem('vantu_reader_update_bookmark') ?? '{}'),
    ).toMatchObject({ userSearchEngineID: 'c1', archiving: true });
    expect(listIds()).toEqual(['c1', 'c2']);
    await Bookmark.getState().updateV3({ payload: change, ...args });
    // The library list behind the reader keeps only cards matching its archive switch.
    expect(listIds()).toEqual(['c2']);
  });

  it('replaces an edited card in the cached duplicates lists', async () => {
    queryClient.setQueryData(queryKeys.dupLinkDetectList(0), [card('c1'), card('c9')]);
    service(() => card('c1', { title: 'new' }));
    await Bookmark.getState().updateV3({ payload: { userSearchEngineID: 'c1', title: 'new' } });
    const list = queryClient.getQueryData<Card[]>(queryKeys.dupLinkDetectList(0));
    expect(list?.map((c) => c.title)).toEqual(['new', 'c9']);
    expect(queryClient.getQueryData(queryKeys.dupLinkDetectList(1))).toBeUndefined();
  });
});

describe('starring', () => {
  it.each([
    // route, stays in the list
    ['/starred', false],
    ['/all', true],
  ])('unstarring on %s', async (pathname, stays) => {
    BookmarkList.getState().setBookmarkList([card('c1', { starTarget: true })]);
    queryClient.setQueryData(libraryCountsQuery().queryKey, {
      inboxSize: 0,
      allSize: 3,
      starSize: 3,
      todaySize: 0,
    });
    service();
    await Bookmark.getState().star({
      card: card('c1', { starTarget: true }),
      starTarget: false,
      route: { pathname, query: {} },
    });
    expect(queryClient.getQueryData(libraryCountsQuery().queryKey)?.starSize).toBe(2);
    expect(BookmarkList.getState().dataSource).toEqual(
      stays ? [card('c1', { starTarget: false })] : [],
    );
  });
});

describe('creating and deleting', () => {
  it('puts a new card at the front on a library route and reloads the sidebar on screen', async () => {
    BookmarkList.getState().setBookmarkList([card('c1')]);
    // The sidebar shows loaded counts and folders.
    const counts = libraryCountsQuery();
    const folders = foldersQuery();
    queryClient.setQueryData(counts.queryKey, {
      inboxSize: 1,
      allSize: 1,
      starSize: 0,
      todaySize: 1,
    });
    queryClient.setQueryData(folders.queryKey, []);
    const shown = [
      new QueryObserver(queryClient, counts).subscribe(() => undefined),
      new QueryObserver(queryClient, folders).subscribe(() => undefined),
    ];
    const sent = service((request) =>
      routeOf(request) === '/v2/search_engine/new' ? card('c0') : null,
    );
    await Bookmark.getState().create({ payload: { targetURL: 'https://x.test' } });
    expect(listIds()).toEqual(['c0', 'c1']);
    await vi.waitFor(() =>
      expect(sent.map(routeOf)).toEqual(
        expect.arrayContaining(['/v2/search_engine/new', '/group/my/other', '/v2/group/my']),
      ),
    );
    shown.forEach((stop) => stop());
  });

  it('removes a deleted card from the archive list in the archive view', async () => {
    ArchiveList.getState().setBookmarkList([card('c1', { archiving: true }), card('c2')]);
    service();
    await Bookmark.getState().delete({
      payload: 'c1',
      dataSource: card('c1'),
      location: { pathname: '/archive/all' },
      queryParams: {},
    });
    expect(ArchiveList.getState().dataSource.map((c) => c.userSearchEngineID)).toEqual(['c2']);
  });
});

describe('duplicates after a batch delete', () => {
  const dup = (id: string, targetURL: string, updateTime: string) =>
    card(id, { targetURL, updateTime });
  it('keeps only groups that still have two cards, largest and newest first', () => {
    const list = [
      dup('a1', 'a', '2024-01-01T00:00:00:000Z'),
      dup('a2', 'a', '2024-01-03T00:00:00:000Z'),
      dup('a3', 'a', '2024-01-02T00:00:00:000Z'),
      dup('b1', 'b', '2024-01-02T00:00:00:000Z'),
      dup('b2', 'b', '2024-01-02T00:00:00:000Z'),
      dup('c1', 'c', '2024-01-05T00:00:00:000Z'),
      dup('c2', 'c', '2024-01-04T00:00:00:000Z'),
      dup('c3', 'c', '2024-01-01T00:00:00:000Z'),
    ];
    const ids = withoutDeletedDuplicates(list, ['b1', 'c3'], 0).map((c) => c.userSearchEngineID);
    expect(ids).toEqual(['a2', 'a3', 'a1', 'c1', 'c2']);
  });
});

describe('batch operations', () => {
  it('keeps only cards that still carry the open tag, with their new tags, and empties the selection', async () => {
    const tagged = (id: string, ...tagIDs: string[]) =>
      card(id, { tags: tagIDs.map((tagID) => ({ tagID, name: tagID })), markCount: 2 });
    BookmarkList.getState().setBookmarkList([tagged('c1', 't1'), tagged('c2', 't1'), card('c3')]);
    Bookmark.setState({ batchMode: true, batchBookmarks: [card('c1'), card('c2')] });
    service(() => ({ searchEngines: [tagged('c1', 't1', 't2'), tagged('c2', 't2')] }));
    await Bookmark.getState().batchUpdateTags({
      cardIds: ['c1', 'c2'],
      deleteTagIds: ['t1'],
      addLinkedTagNames: [{ name: 't2' }],
      route: { pathname: '/tag', query: { id: 't1' } },
    });
    expect(listIds()).toEqual(['c1', 'c3']);
    expect(BookmarkList.getState().dataSource[0].tags.map((t) => t.tagID)).toEqual(['t1', 't2']);
    expect(Bookmark.getState()).toMatchObject({ batchMode: true, batchBookmarks: [] });
  });

  it.each([
    // route, destination folder, cards left
    [{ pathname: '/folder', query: { id: 'A' } }, 'B', ['c3']],
    [{ pathname: '/folder', query: { id: 'B' } }, 'B', ['c1', 'c2', 'c3']],
    [{ pathname: '/all', query: {} }, 'B', ['c1', 'c2', 'c3']],
  ])('moving to a folder on %j', async (route, groupId, left) => {
    BookmarkList.getState().setBookmarkList([card('c1'), card('c2'), card('c3')]);
    service();
    await Bookmark.getState().batchMove({ cardIds: ['c1', 'c2'], groupId, groupName: 'B', route });
    expect(listIds()).toEqual(left);
  });
});
