import { useEffect, useState, useSyncExternalStore } from 'react';
import { getMarks, getMarksByDate } from '../client';
import type { ListRoute } from './cardPatch';
import { Mark } from './libraryStores';
import { buildMarkQuery } from './listQuery';
import { MarkList } from './listStores';
import { createPageLoader } from './pageLoader';
import { pageRoute } from './useFetchBookmarks';
import type { Mark as MarkRecord } from './wire';

function createMarkLoader(route: ListRoute) {
  return createPageLoader<MarkRecord>({
    items: () => MarkList.getState().dataSource,
    setItems: (items) => MarkList.getState().setMarkList(items),
    setLoading: (loading) => MarkList.getState().setLoading(loading),
    setTotalCount: (total) => MarkList.getState().setTotalCount(total),
    request: (page, cursor) => {
      const { sorter, filter } = MarkList.getState();
      const query = buildMarkQuery({
        path: route.pathname,
        query: route.query,
        sorter,
        filter,
        cursor,
        page,
      });
      // The date order pages only by the last mark's id, searching or not: without the cursor
      // every request would return the first page again.
      return query.endpoint === 'getMarksByDate'
        ? { send: (signal) => getMarksByDate(query.params, { signal }), keepsCursor: true }
        : { send: (signal) => getMarks(query.params, { signal }), keepsCursor: false };
    },
    idOf: (mark) => mark.markID,
    fits: () => true,
    onLoaded: (marks) => {
      const { batchMode, batchAll, setBatchMarks } = Mark.getState();
      if (batchMode && batchAll) setBatchMarks(marks);
    },
  });
}

const signature = (state: { sorter: string; filter: object }) =>
  JSON.stringify([state.sorter, state.filter]);

/** The mark list of the highlights views and the search, loaded page by page into `MarkList`. */
export function useFetchMarks(route: ListRoute = pageRoute()) {
  const [loader] = useState(() => createMarkLoader(route));
  const state = useSyncExternalStore(loader.subscribe, loader.getState);

  useEffect(() => {
    // The request client has already logged a failed request; the loader shows `loadError`.
    const quietly = (loading: Promise<void>) => void loading.catch(() => undefined);
    quietly(loader.startOver());
    const unsubscribe = MarkList.subscribe((now, before) => {
      if (now.forceReload && (!before.forceReload || signature(now) !== signature(before))) {
        quietly(loader.startOver());
      }
    });
    return () => {
      unsubscribe();
      loader.leave();
    };
  }, [loader]);

  const count = MarkList((s) => s.dataSource.length);
  return {
    loading: state.loading,
    loadError: state.loadError,
    loaded: state.initialized && count === state.totalCounts,
    page: state.page,
    lastMarkId: state.cursor,
    totalCounts: state.totalCounts,
    initialized: state.initialized,
    getMarkList: loader.loadPage,
  };
}
