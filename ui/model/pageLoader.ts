import { isSuccess, codeOf, type ApiReply } from '../client';

/** What a list view knows about its paging; one per mounted list. */
export interface LoaderState {
  /** The last page requested (0 before the first). */
  page: number;
  /** Id of the last loaded item, or empty. */
  cursor: string;
  totalCounts: number;
  pageCount: number;
  /** False until the first page arrived. */
  initialized: boolean;
  loadError: boolean;
  /** False once the service said the folder no longer exists. */
  isExsit: boolean;
  /** The first page is on its way. */
  loading: boolean;
}

/** The service's code for a folder that was deleted or archived. */
export const FOLDER_GONE = -2004;

/** The reason a pending page request is dropped when its list view goes away. */
export const CANCEL_REASON = 'Operation canceled by the user.';

export class PageCancelled extends Error {
  override name = 'PageCancelled';
  constructor() {
    super(CANCEL_REASON);
  }
}

export interface PageRequest<T> {
  /** Sends the page request; aborting `signal` cancels it. */
  send: (signal: AbortSignal) => Promise<ApiReply<T[]>>;
  /** Whether the next page continues from the last item's id. */
  keepsCursor: boolean;
}

/** How one kind of list is loaded and where its items live. */
export interface PageSource<T> {
  items: () => T[];
  setItems: (items: T[]) => void;
  setLoading: (loading: boolean) => void;
  setTotalCount: (total: number) => void;
  request: (page: number, cursor: string) => PageRequest<T>;
  idOf: (item: T) => string;
  /** Whether a reply belongs to what the view shows now (a late reply may not). */
  fits: (items: T[]) => boolean;
  /** Called with the whole list after a page joined it (select-all takes it in). */
  onLoaded: (items: T[]) => void;
}

const initial = (): LoaderState => ({
  page: 0,
  cursor: '',
  totalCounts: 0,
  pageCount: 0,
  initialized: false,
  loadError: false,
  isExsit: true,
  loading: false,
});

/**
 * Loads a list page by page into its store. At most one request matters at a time: starting
 * over makes any pending reply stale, and leaving cancels it.
 */
export function createPageLoader<T>(source: PageSource<T>) {
  let state = initial();
  let pending: AbortController | undefined;
  let generation = 0;
  const listeners = new Set<() => void>();

  const update = (patch: Partial<LoaderState>) => {
    state = { ...state, ...patch };
    listeners.forEach((listener) => listener());
  };

  /** Loads the next page; `done(true)` when finished, also when nothing was left to load. */
  async function loadPage(done?: (finished: boolean) => void): Promise<void> {
    const { initialized, totalCounts } = state;
    if (done && (pending || (initialized && source.items().length >= totalCounts))) {
      done(true);
      return;
    }
    const mine = generation;
    const page = state.page + 1;
    const request = source.request(page, state.cursor);
    const controller = new AbortController();
    pending = controller;
    update({ page });
    if (!initialized) {
      update({ loading: true });
      source.setLoading(true);
    }
    const cancelled = new Promise<never>((_, reject) =>
      controller.signal.addEventListener('abort', () => reject(new PageCancelled())),
    );
    try {
      const reply = await Promise.race([request.send(controller.signal), cancelled]);
      if (mine !== generation) return;
      if (!isSuccess(reply)) {
        update({ loadError: true, ...(codeOf(reply) === FOLDER_GONE ? { isExsit: false } : {}) });
        return;
      }
      const envelope = reply.data;
      const items = (envelope.data ?? []) as T[];
      if (!source.fits(items)) return;
      const list = state.initialized ? [...source.items(), ...items] : items;
      const last = items[items.length - 1];
      update({
        cursor: request.keepsCursor && last ? source.idOf(last) : state.cursor,
        totalCounts: envelope.totalCounts ?? list.length,
        pageCount: envelope.pageCount ?? 0,
      });
      source.setItems(list);
      source.setTotalCount(state.totalCounts);
      source.onLoaded(list);
    } catch (error) {
      if (mine !== generation) return;
      if (error instanceof PageCancelled) {
        update({ page: state.page - 1 });
        return;
      }
      update({ loadError: true });
      throw error;
    } finally {
      if (pending === controller) pending = undefined;
      if (mine === generation) {
        update({ loading: false, initialized: true });
        source.setLoading(false);
      }
      done?.(true);
    }
  }

  return {
    getState: () => state,
    subscribe(listener: () => void) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    loadPage,
    /** Forgets paging and loads the first page; a reply still on its way is dropped. */
    startOver(): Promise<void> {
      generation += 1;
      pending = undefined;
      update(initial());
      return loadPage();
    },
    /** Shows an empty list without asking (a tag filter that names no tag). */
    showNothing(): void {
      generation += 1;
      pending?.abort();
      pending = undefined;
      update({ ...initial(), initialized: true });
      source.setItems([]);
      source.setLoading(false);
    },
    /** The view went away: empty the list, stop loading, cancel the pending request. */
    leave(): void {
      source.setItems([]);
      source.setLoading(false);
      update({ loading: false });
      pending?.abort();
    },
  };
}

export type PageLoader = ReturnType<typeof createPageLoader>;
