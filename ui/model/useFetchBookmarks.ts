import { useQuery } from '@tanstack/react-query';
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import {
  ReadBookmarks,
  ReadBookmarksByDate,
  ReadInboxBookmarks,
  ReadInboxBookmarksByDate,
  ReadRecentBookmarks,
  ReadRecentBookmarksByDate,
  ReadSmartFolderBookmarks,
  ReadSmartFolderBookmarksByDate,
  searchBookmarksByRelevance,
  searchBookmarksFullText,
  type ApiReply,
  type CardListParams,
  type ListRequestOptions,
} from '../client';
import { Bookmark } from './bookmarkStore';
import type { ListRoute } from './cardPatch';
import {
  buildBookmarkQuery,
  isSearchRoute,
  resolveTagFilter,
  routePath,
  type BookmarkQuery,
  type CardEndpoint,
} from './listQuery';
import { ArchiveList, BookmarkList, bookmarkDeepSearch } from './listStores';
import { createPageLoader, type PageLoader } from './pageLoader';
import { tagsQuery } from './libraryQueries';
import type { Card } from './wire';

type CardRequest = (
  params: CardListParams,
  options: ListRequestOptions,
) => Promise<ApiReply<Card[]>>;

const CARD_ENDPOINTS: Record<CardEndpoint, CardRequest> = {
  ReadInboxBookmarksByDate,
  ReadInboxBookmarks,
  ReadBookmarksByDate,
  ReadBookmarks,
  ReadRecentBookmarksByDate,
  ReadRecentBookmarks,
  ReadSmartFolderBookmarksByDate,
  ReadSmartFolderBookmarks,
  searchBookmarksFullText: (params) =>
    searchBookmarksFullText({ ...params, page: params.page ?? 1 }),
  searchBookmarksByRelevance: (params) =>
    searchBookmarksByRelevance({
      ...params,
      page: params.page ?? 1,
      keyword: params.keyword ?? '',
    }),
};

/** The route of the page as it is now. */
export function pageRoute(): ListRoute {
  return {
    pathname: window.location.pathname,
    query: Object.fromEntries(new URLSearchParams(window.location.search)),
  };
}

type Kind = 'cards' | 'archive';

/** The query the list would send now for `page` after `cursor`. */
function queryOf(
  kind: Kind,
  route: ListRoute,
  tagIds: readonly string[],
  page: number,
  cursor: string,
): BookmarkQuery {
  const store = kind === 'cards' ? BookmarkList.getState() : ArchiveList.getState();
  const archived = kind === 'archive';
  return buildBookmarkQuery({
    path: route.pathname,
    query: route.query,
    sorter: store.sorter,
    // The archive list always asks for archived cards, in every form of request.
    filter: archived ? { ...store.filter, archiving: true } : store.filter,
    archiveEnabled: archived || BookmarkList.getState().archiveEnabled,
    deepSearch: archived ? Boolean(store.filter.deepSearch) : bookmarkDeepSearch.getState().enabled,
    cursor,
    page,
    tagIds,
  });
}

/** What a change of the store must restart: order, filter and the archive switch. */
const signature = (state: { sorter: string; filter: object; archiveEnabled?: boolean }) =>
  JSON.stringify([state.sorter, state.filter, state.archiveEnabled]);

function createCardLoader(
  kind: Kind,
  route: ListRoute,
  tagIds: () => readonly string[],
): PageLoader {
  const store = kind === 'cards' ? BookmarkList : ArchiveList;
  const searching = isSearchRoute(route.pathname);
  return createPageLoader<Card>({
    items: () => store.getState().dataSource,
    setItems: (items) => store.getState().setBookmarkList(items),
    setLoading: (loading) => store.getState().setLoading(loading),
    setTotalCount: (total) => store.getState().setTotalCount(total),
    request: (page, cursor) => {
      const { endpoint, params } = queryOf(kind, route, tagIds(), page, cursor);
      const byDate = store.getState().sorter.startsWith('date');
      const fullText = endpoint === 'searchBookmarksFullText';
      return {
        send: (signal) => CARD_ENDPOINTS[endpoint](params, { signal }),
        keepsCursor: searching ? !fullText : byDate,
      };
    },
    idOf: (card) => card.userSearchEngineID,
    fits: (cards) => {
      if (cards.length === 0) return true;
      const expected = queryOf(kind, route, tagIds(), 1, '').params.archiving;
      return Boolean(cards[0].archiving) === Boolean(expected);
    },
    onLoaded: (cards) => {
      const { batchMode, batchAll, setBatchBookmarks } = Bookmark.getState();
      if (batchMode && batchAll) setBatchBookmarks(cards);
    },
  });
}

/** The tag filter of a route: ids, [] off "/tagfilter", or undefined when a path names no tag. */
function useTagFilter(route: ListRoute) {
  const tags = useQuery(tagsQuery());
  // Nothing is asked before the tags query has finished, whatever its outcome.
  const tagReady = tags.isFetched;
  const tagIds = useMemo(() => {
    if (!routePath(route.pathname).startsWith('/tagfilter')) return [];
    return resolveTagFilter(route.query.q, tags.data?.tagList ?? []);
  }, [route, tags.data]);
  return { tagReady, tagIds };
}

// The request client has already logged a failed request and the loader shows `loadError`.
const quietly = (loading: Promise<void>) => void loading.catch(() => undefined);

function useCardLoader(kind: Kind, route: ListRoute) {
  const store = kind === 'cards' ? BookmarkList : ArchiveList;
  const { tagReady, tagIds } = useTagFilter(route);
  const [holder] = useState(() => ({ tagIds: [] as readonly string[] }));
  const [loader] = useState(() => createCardLoader(kind, route, () => holder.tagIds));
  const state = useSyncExternalStore(loader.subscribe, loader.getState);
  const tagKey = JSON.stringify(tagIds ?? null);

  useEffect(() => {
    if (!tagReady) return;
    const ids = JSON.parse(tagKey) as string[] | null;
    if (ids === null) {
      loader.showNothing();
      return () => loader.leave();
    }
    holder.tagIds = ids;
    quietly(loader.startOver());
    const unsubscribe = store.subscribe((now, before) => {
      if (now.forceReload && (!before.forceReload || signature(now) !== signature(before))) {
        quietly(loader.startOver());
      }
    });
    return () => {
      unsubscribe();
      loader.leave();
    };
  }, [loader, holder, store, tagReady, tagKey]);

  const count = store((s) => s.dataSource.length);
  return {
    ...state,
    loaded: state.initialized && count === state.totalCounts,
    lastBookmarkId: state.cursor,
    tagReady,
    getBookmarkList: loader.loadPage,
  };
}

/** The card list of a library view or the search, loaded page by page into `BookmarkList`. */
export function useFetchBookmarks(route: ListRoute = pageRoute()) {
  const [fixed] = useState(route);
  return useCardLoader('cards', fixed);
}

/** The archived-card list (archive views and the search's archived tab), into `ArchiveList`. */
export function useFetchArchivedBookmarks(route: ListRoute = pageRoute()) {
  const [fixed] = useState(route);
  return useCardLoader('archive', fixed);
}
