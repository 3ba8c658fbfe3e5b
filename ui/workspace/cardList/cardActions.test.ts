import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BookmarkList, bookmarkListInitial } from '../../model/listStores';
import type { Card } from '../../model/wire';
import { clearToasts, fakeService, shownToasts, routeOf } from '../../test/api';
import { askToDelete, confirmDelete, listDialogs, openManyLinks, toggleStar } from './cardActions';

const card = (id: string, fields: Partial<Card> = {}) =>
  ({
    userSearchEngineID: id,
    type: 0,
    title: id,
    targetURL: `https://example.org/${id}`,
    content: '',
    groupId: 'A',
    tags: [],
    starTarget: false,
    archiving: false,
    markCount: 0,
    ...fields,
  }) as Card;

const ids = () => BookmarkList.getState().dataSource.map((c) => c.userSearchEngineID);

/** A service that answers `code` to deletes and 200 to everything else. */
function service(deleteCode = 200) {
  return fakeService((request) => ({
    body: {
      code: routeOf(request).startsWith('/search_engine/delete/') ? deleteCode : 200,
      message: '',
      data: null,
    },
  }));
}

beforeEach(() => {
  window.history.replaceState(null, '', '/all');
  BookmarkList.setState(bookmarkListInitial({ pathname: '/all', search: '' }));
  listDialogs.setState({ deleting: null, notice: false, many: null });
});
afterEach(() => {
  clearToasts();
  vi.unstubAllGlobals();
});

const all = { pathname: '/all', query: {} };

describe('deleting one card', () => {
  it('asks first; "Don\'t ask again." deletes every later card at once', async () => {
    BookmarkList.getState().setBookmarkList([card('c1'), card('c2')]);
    const sent = service();
    askToDelete(card('c1'), all);
    expect(listDialogs.getState().deleting?.card.userSearchEngineID).toBe('c1');
    expect(sent).toHaveLength(0);

    expect(await confirmDelete(true)).toBe(true);
    expect(localStorage.getItem('vantu_mute_single_deletion_notification')).toBe('true');
    expect(listDialogs.getState().deleting).toBeNull();
    expect(ids()).toEqual(['c2']);
    expect(shownToasts()).toContainEqual(['success', '已删除']);

    askToDelete(card('c2'), all);
    await vi.waitFor(() => expect(ids()).toEqual([]));
    expect(listDialogs.getState().deleting).toBeNull();
    expect(sent.map(routeOf).filter((r) => r.startsWith('/search_engine/delete/'))).toEqual([
      '/search_engine/delete/c1',
      '/search_engine/delete/c2',
    ]);
  });

  it('keeps the dialog and the card when the service refuses', async () => {
    BookmarkList.getState().setBookmarkList([card('c1')]);
    service(-1);
    askToDelete(card('c1'), all);
    expect(await confirmDelete(false)).toBe(false);
    expect(listDialogs.getState().deleting).not.toBeNull();
    expect(ids()).toEqual(['c1']);
    expect(shownToasts()).toContainEqual(['error', '操作失败，请稍后再试。']);
    expect(localStorage.getItem('vantu_mute_single_deletion_notification')).toBeNull();
  });
});

describe('starring from the menu', () => {
  it.each([
    ['/starred', []],
    ['/all', ['c1']],
  ])('unstarring on %s leaves %j', async (pathname, left) => {
    window.history.replaceState(null, '', pathname);
    BookmarkList.getState().setBookmarkList([card('c1', { starTarget: true })]);
    const sent = service();
    await toggleStar(card('c1', { starTarget: true }), { pathname, query: {} });
    expect(ids()).toEqual(left);
    expect(BookmarkList.getState().dataSource[0]?.starTarget ?? false).toBe(false);
    const update = sent.find((r) => routeOf(r) === '/v3/search_engine/update');
    expect(new URLSearchParams(update?.body).get('starTarget')).toBe('false');
    expect(shownToasts()).toContainEqual(['success', '已取消星标']);
  });
});

describe('opening many links', () => {
  const cards = (n: number) => Array.from({ length: n }, (_, i) => card(`c${i}`));

  it('shows the pop-up notice until it is acknowledged, and opens nothing', () => {
    const open = vi.fn(() => ({}) as Window);
    vi.stubGlobal('open', open);
    openManyLinks(cards(3), 'links');
    expect(listDialogs.getState().notice).toBe(true);
    expect(open).not.toHaveBeenCalled();
  });

  it.each([
    [20, 'open'],
    [21, 'confirm'],
  ])('with %i links: %s', (count, outcome) => {
    localStorage.setItem('vantu_bookmarks_batch_visit_tips', '1');
    const open = vi.fn(() => ({}) as Window);
    vi.stubGlobal('open', open);
    const sent = service();
    openManyLinks(cards(count), 'links');
    if (outcome === 'open') {
      expect(open).toHaveBeenCalledTimes(count);
      const visit = sent.find((r) => routeOf(r) === '/bookmarks/visitAll');
      const listed = JSON.parse(new URLSearchParams(visit?.body).get('searchEngines') ?? '[]');
      expect(listed).toHaveLength(count);
    } else {
      expect(open).not.toHaveBeenCalled();
      expect(listDialogs.getState().many?.cards).toHaveLength(count);
    }
  });
});
