import { QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ReadBookmarksByDate } from '../client';
import { clearToasts, fakeService, type SentRequest, routeOf } from '../test/api';
import { Bookmark } from './bookmarkStore';
import {
  ArchiveList,
  BookmarkList,
  MarkList,
  archiveListInitial,
  bookmarkListInitial,
  markListInitial,
} from './listStores';
import { createPageLoader } from './pageLoader';
import { createQueryClient } from './queryCache';
import { useFetchArchivedBookmarks, useFetchBookmarks } from './useFetchBookmarks';
import { useFetchMarks } from './useFetchMarks';
import type { Card, Tag } from './wire';

const PAGE = 2;
const card = (n: number, archiving = false) =>
  ({ userSearchEngineID: `c${n}`, title: `t${n}`, archiving, tags: [] }) as unknown as Card;
const LIBRARY = [1, 2, 3, 4, 5].map((n) => card(n));
const TAGS = [
  { tagID: 'r', name: 'Reading', parentId: '', rank: 0, bookmarkCount: 1 },
  { tagID: 'b', name: 'Books', parentId: 'r', rank: 0, bookmarkCount: 1 },
] as Tag[];

const ok = (data: unknown, extra: object = {}) => ({
  body: { code: 200, message: '', data, ...extra },
});
const paramsOf = (request: SentRequest) => Object.fromEntries(new URL(request.url).searchParams);
const listRequests = (sent: SentRequest[]) => sent.filter((r) => routeOf(r) !== '/v2/tag/list');

/**
 * A library of five cards served two at a time: by date after the `lastBookmarkId` cursor,
 * otherwise by `page`. `override` may answer a request first.
 */
function library(
  cards: readonly Card[] = LIBRARY,
  override: (
    request: SentRequest,
  ) => ReturnType<Parameters<typeof fakeService>[0]> | undefined = () => undefined,
) {
  return fakeService((request) => {
    const special = override(request);
    if (special) return special;
    const route = routeOf(request);
    const params = paramsOf(request);
    if (route === '/v2/tag/list') return ok({ tagList: TAGS, hasNoTagEngineCount: 0 });
    let from = (Number(params.page) - 1) * PAGE;
    if (route.endsWith('/search_engine/my') || route.endsWith('/search_engine/inbox')) {
      from = params.lastBookmarkId
        ? cards.findIndex((c) => c.userSearchEngineID === params.lastBookmarkId) + 1
        : 0;
    }
    const data = cards.slice(from, from + PAGE);
    return ok(data, { totalCounts: cards.length, pageCount: Math.ceil(cards.length / PAGE) });
  });
}

const client = { current: createQueryClient() };
const wrapper = ({ children }: { children: ReactNode }) => (
  <QueryClientProvider client={client.current}>{children}</QueryClientProvider>
);
const route = (pathname: string, query: Record<string, string> = {}) => ({ pathname, query });

/** Asks for pages until the hook says everything is loaded. */
async function loadAll(result: {
  current: { loaded: boolean; getBookmarkList: (d: () => void) => Promise<void> };
}) {
  for (let guard = 0; guard < 10 && !result.current.loaded; guard += 1) {
    await act(() => result.current.getBookmarkList(() => undefined));
  }
}

beforeEach(() => {
  client.current = createQueryClient();
  const start = { pathname: '/all', search: '' };
  BookmarkList.setState(bookmarkListInitial(start));
  ArchiveList.setState(archiveListInitial(start));
  MarkList.setState(markListInitial(start));
  Bookmark.setState({ batchMode: false, batchAll: false, batchBookmarks: [] });
});
afterEach(() => {
  // Unmounting leaves each view, so no earlier list keeps listening to the stores.
  cleanup();
  clearToasts();
});

const ids = (cards: readonly { userSearchEngineID?: string }[]) =>
  cards.map((c) => c.userSearchEngineID);

describe('card loader paging', () => {
  it('pages by the last card id under a date order, to the end, without repeats', async () => {
    const sent = library();
    const { result } = renderHook(() => useFetchBookmarks(route('/all')), { wrapper });
    await waitFor(() => expect(result.current.initialized).toBe(true));
    await loadAll(result);
    expect(ids(BookmarkList.getState().dataSource)).toEqual(['c1', 'c2', 'c3', 'c4', 'c5']);
    expect(listRequests(sent).map((r) => [paramsOf(r).page, paramsOf(r).lastBookmarkId])).toEqual([
      ['1', undefined],
      ['2', 'c2'],
      ['3', 'c4'],
    ]);
    expect(result.current.lastBookmarkId).toBe('c5');
  });

  it('pages by number under a title order, sending no cursor', async () => {
    BookmarkList.getState().setSorter('title-asc');
    const sent = library();
    const { result } = renderHook(() => useFetchBookmarks(route('/all')), { wrapper });
    await waitFor(() => expect(result.current.initialized).toBe(true));
    await loadAll(result);
    expect(ids(BookmarkList.getState().dataSource)).toEqual(['c1', 'c2', 'c3', 'c4', 'c5']);
    const asked = listRequests(sent).map(paramsOf);
    expect(asked.map((p) => [p.page, p.orderType, p.asc, p.lastBookmarkId])).toEqual([
      ['1', '1', 'true', undefined],
      ['2', '1', 'true', undefined],
      ['3', '1', 'true', undefined],
    ]);
  });

  it('returns at once when every card is loaded', async () => {
    const sent = library(LIBRARY.slice(0, 2));
    const { result } = renderHook(() => useFetchBookmarks(route('/all')), { wrapper });
    await waitFor(() => expect(result.current.loaded).toBe(true));
    const before = sent.length;
    let finished: boolean | undefined;
    await act(() => result.current.getBookmarkList((done) => (finished = done)));
    expect([finished, sent.length]).toEqual([true, before]);
  });

  it('starts over from the first page when the order changes', async () => {
    const sent = library();
    const { result } = renderHook(() => useFetchBookmarks(route('/all')), { wrapper });
    await waitFor(() => expect(result.current.initialized).toBe(true));
    await act(() => result.current.getBookmarkList(() => undefined));
    act(() => void BookmarkList.getState().setSorter('url-desc'));
    await waitFor(() => expect(BookmarkList.getState().forceReload).toBe(false));
    expect(ids(BookmarkList.getState().dataSource)).toEqual(['c1', 'c2']);
    expect(paramsOf(sent[sent.length - 1])).toMatchObject({ page: '1', orderType: '2' });
  });

  it('joins newly loaded cards to a select-all selection', async () => {
    Bookmark.setState({ batchMode: true, batchAll: true });
    library();
    const { result } = renderHook(() => useFetchBookmarks(route('/all')), { wrapper });
    await waitFor(() => expect(result.current.initialized).toBe(true));
    await act(() => result.current.getBookmarkList(() => undefined));
    expect(ids(Bookmark.getState().batchBookmarks)).toEqual(['c1', 'c2', 'c3', 'c4']);
  });
});

describe('card loader replies that do not belong', () => {
  it('does not show archived cards in the normal view', async () => {
    library([card(1, true), card(2, true)]);
    const { result } = renderHook(() => useFetchBookmarks(route('/all')), { wrapper });
    await waitFor(() => expect(result.current.initialized).toBe(true));
    expect(BookmarkList.getState().dataSource).toEqual([]);
  });

  it('shows them in the archive view, asking for archived cards', async () => {
    const sent = library([card(1, true), card(2, true)]);
    const { result } = renderHook(() => useFetchArchivedBookmarks(route('/archive/all')), {
      wrapper,
    });
    await waitFor(() => expect(result.current.initialized).toBe(true));
    expect(ids(ArchiveList.getState().dataSource)).toEqual(['c1', 'c2']);
    expect(paramsOf(listRequests(sent)[0]).archiving).toBe('true');
  });

  it('marks a folder that no longer exists and keeps the list', async () => {
    library(LIBRARY, (r) =>
      routeOf(r) === '/v2/search_engine/my'
        ? { body: { code: -2004, message: 'gone', data: null } }
        : undefined,
    );
    const { result } = renderHook(() => useFetchBookmarks(route('/folder', { id: 'g1' })), {
      wrapper,
    });
    await waitFor(() => expect(result.current.initialized).toBe(true));
    expect(result.current).toMatchObject({ loadError: true, isExsit: false, loading: false });
  });
});

describe('card loader and the tag filter', () => {
  it('asks for nothing before the tags have arrived', async () => {
    const sent = library(LIBRARY, (r) => (routeOf(r) === '/v2/tag/list' ? 'hang' : undefined));
    const { result } = renderHook(() => useFetchBookmarks(route('/all')), { wrapper });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(sent.map(routeOf)).toEqual(['/v2/tag/list']);
    expect(result.current.tagReady).toBe(false);
  });

  it('sends resolved tag ids and no keyword', async () => {
    const sent = library();
    const { result } = renderHook(
      () => useFetchBookmarks(route('/tagfilter', { q: 'Reading/Books+Reading' })),
      { wrapper },
    );
    await waitFor(() => expect(result.current.initialized).toBe(true));
    expect(paramsOf(listRequests(sent)[0])).toMatchObject({ tagId: 'b,r', keyword: '' });
  });

  it('shows an empty list without a request for an unknown path', async () => {
    const sent = library();
    const { result } = renderHook(
      () => useFetchBookmarks(route('/tagfilter', { q: 'Reading/Films' })),
      { wrapper },
    );
    await waitFor(() => expect(result.current.initialized).toBe(true));
    expect(listRequests(sent)).toEqual([]);
    expect([BookmarkList.getState().dataSource, result.current.loading]).toEqual([[], false]);
  });
});

describe('page loader cancellation', () => {
  function loaderOver(sent: () => void) {
    let items: Card[] = [];
    return createPageLoader<Card>({
      items: () => items,
      setItems: (next) => (items = next),
      setLoading: () => undefined,
      setTotalCount: () => undefined,
      request: (page, cursor) => ({
        send: (signal) => (
          sent(),
          ReadBookmarksByDate({ page, lastBookmarkId: cursor || undefined }, { signal })
        ),
        keepsCursor: true,
      }),
      idOf: (c) => c.userSearchEngineID,
      fits: () => true,
      onLoaded: () => undefined,
    });
  }

  it('steps the page back when the view leaves during a request, and aborts it', async () => {
    let calls = 0;
    const aborted: boolean[] = [];
    library(LIBRARY, (r) => (paramsOf(r).page === '2' ? 'hang' : undefined));
    const service = globalThis.fetch;
    vi.stubGlobal('fetch', (url: string, init: RequestInit) => {
      init.signal?.addEventListener('abort', () => aborted.push(true));
      return service(url, init);
    });
    const loader = loaderOver(() => (calls += 1));
    await loader.startOver();
    let finished = false;
    const second = loader.loadPage(() => (finished = true));
    expect(loader.getState().page).toBe(2);
    loader.leave();
    await second;
    expect([loader.getState().page, loader.getState().loading, finished, calls]).toEqual([
      1,
      false,
      true,
      2,
    ]);
    expect(aborted).toEqual([true]);
  });

  it('drops a reply that arrives after starting over', async () => {
    let answerFirst: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => (answerFirst = resolve));
    let calls = 0;
    fakeService(() => ok([card(9)], { totalCounts: 1 }));
    let items: Card[] = [];
    const loader = createPageLoader<Card>({
      items: () => items,
      setItems: (next) => (items = next),
      setLoading: () => undefined,
      setTotalCount: () => undefined,
      request: () => {
        calls += 1;
        const first = calls === 1;
        return {
          send: async () => {
            if (first) await gate;
            const reply = await ReadBookmarksByDate({});
            if (first) reply.data.data = [card(1)];
            return reply;
          },
          keepsCursor: true,
        };
      },
      idOf: (c) => c.userSearchEngineID,
      fits: () => true,
      onLoaded: () => undefined,
    });
    const stale = loader.startOver();
    await loader.startOver();
    answerFirst();
    await stale;
    expect(ids(items)).toEqual(['c9']);
  });
});

describe('mark loader', () => {
  const mark = (n: number) => ({ markId: `m${n}`, text: `x${n}` });
  it.each([
    ['/highlights', {}],
    ['/search', { q: 'owl' }],
  ])('pages %s by the last mark id', async (pathname, query) => {
    const marks = [1, 2, 3].map(mark);
    const sent = fakeService((request) => {
      const after = paramsOf(request).lastMarkId;
      const from = after ? marks.findIndex((m) => m.markId === after) + 1 : 0;
      return ok({ list: marks.slice(from, from + PAGE), totalCounts: 3, pageCount: 2 });
    });
    const { result } = renderHook(() => useFetchMarks(route(pathname, query)), { wrapper });
    await waitFor(() => expect(result.current.initialized).toBe(true));
    await act(() => result.current.getMarkList(() => undefined));
    expect(MarkList.getState().dataSource.map((m) => m.markID)).toEqual(['m1', 'm2', 'm3']);
    expect(sent.map((r) => paramsOf(r).lastMarkId)).toEqual([undefined, 'm2']);
    expect(result.current.loaded).toBe(true);
  });
});
