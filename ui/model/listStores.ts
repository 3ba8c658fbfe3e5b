import { create } from 'zustand';
import { getBookmark, isSuccess, updateMark, updateMarksColor } from '../client';
import { cardTags } from './conversions';
import { changer } from './storeChange';
import type { MarkColorType, MarkSourceType } from './enums';
import type { CardListFilter, MarkListFilter } from './listQuery';
import {
  readCardFilter,
  readCardLayout,
  readCardSorter,
  readMarkFilter,
  readMarkSorter,
} from './keys';
import type { CardLayout } from './options';
import type { Card, Mark } from './wire';

/** The page address the stores start from. */
export interface PageAddress {
  pathname: string;
  search: string;
}

const onSearch = (address: PageAddress) => /^\/search(\/|$)/.test(address.pathname);
const queryFlag = (address: PageAddress, name: string) =>
  new URLSearchParams(address.search).get(name) === '1';

const emptyCardFilter = (): CardListFilter => ({ fieldType: -1, types: [], archiving: false });

/** A list emptied for a reload also forgets its total. */
const emptied = () => ({ dataSource: [], totalCount: 0 });

interface ListFields<T, F> {
  dataSource: T[];
  totalCount: number;
  loading: boolean;
  forceReload: boolean;
  filter: F;
  sorter: string;
  isGlobalSearch: boolean;
  globalSearchCount: number;
}

type Setter<S> = ReturnType<typeof changer<S>>;

/** Actions every list shares; each returns the fields it changed. */
function listActions<T, F>(change: Setter<ListFields<T, F>>, get: () => ListFields<T, F>) {
  return {
    setSorter: (sorter: string) => change({ sorter, ...emptied(), forceReload: true }),
    setFilter: (patch: Partial<F>) =>
      change({ filter: { ...get().filter, ...patch }, ...emptied(), forceReload: true }),
    setForceReload: (forceReload: boolean) => change({ forceReload, ...emptied() }),
    setLoading: (loading: boolean) => change({ loading }),
    setTotalCount: (totalCount: number) => change({ totalCount }),
    setIsGlobalSearch: (isGlobalSearch: boolean) => change({ isGlobalSearch }),
    setGlobalSearchCount: (globalSearchCount: number) => change({ globalSearchCount }),
  };
}

/** Stores a loaded list; an empty one also clears the total. */
function listed<T>(list: T[]) {
  return list.length === 0
    ? { dataSource: list, forceReload: false, totalCount: 0 }
    : { dataSource: list, forceReload: false };
}

// ── Cards ────────────────────────────────────────────────────────────────────

export interface BookmarkListFields extends ListFields<Card, CardListFilter> {
  archiveEnabled: boolean;
  layout: CardLayout;
}

/** The card list's starting state: stored filter, order and layout unless opened on search. */
export function bookmarkListInitial(address: PageAddress): BookmarkListFields {
  const search = onSearch(address);
  const stored = search ? {} : readCardFilter();
  return {
    dataSource: [],
    totalCount: 0,
    loading: false,
    forceReload: false,
    filter: { ...emptyCardFilter(), ...stored },
    archiveEnabled: false,
    sorter: search ? 'best-match' : readCardSorter(),
    layout: readCardLayout(),
    isGlobalSearch: new URLSearchParams(address.search).get('t') !== '1',
    globalSearchCount: 0,
  };
}

/** Shared by the card and archive lists: one card's change and the list edits. */
function cardListActions<S extends ListFields<Card, CardListFilter>>(
  change: Setter<S>,
  get: () => S,
) {
  return {
    setBookmarkList: (list: Card[]) => change(listed(list) as Partial<S>),
    removeBookmark: (id: string) =>
      change({
        dataSource: get().dataSource.filter((card) => card.userSearchEngineID !== id),
      } as Partial<S>),
    /**
     * Reads one card again and puts it in place; with `tagId`, cards that no longer carry that
     * tag leave the list.
     */
    updateBookmark: async ({
      userSearchEngineID,
      tagId,
    }: {
      userSearchEngineID: string;
      tagId?: string;
    }) => {
      const reply = await getBookmark(userSearchEngineID);
      if (!isSuccess(reply)) return {};
      const fresh = reply.data.data;
      let list = get().dataSource.map((card) =>
        card.userSearchEngineID === userSearchEngineID ? fresh : card,
      );
      if (tagId) list = list.filter((card) => cardTags(card).some((tag) => tag.tagID === tagId));
      return change({ dataSource: list } as Partial<S>);
    },
  };
}

export const BookmarkList = create<
  BookmarkListFields &
    ReturnType<typeof listActions<Card, CardListFilter>> &
    ReturnType<typeof cardListActions<BookmarkListFields>> & {
      setLayout: (layout: CardLayout) => Partial<BookmarkListFields>;
      setArchiveEnabled: (on: boolean) => Partial<BookmarkListFields>;
      prependBookmark: (card: Card) => Partial<BookmarkListFields>;
      globalSearchInit: (options: { isGlobalSearch: boolean }) => Partial<BookmarkListFields>;
      globalSearchDestory: () => Partial<BookmarkListFields>;
    }
>()((set, get) => {
  const change = changer<BookmarkListFields>(set);
  return {
    ...bookmarkListInitial(window.location),
    ...listActions<Card, CardListFilter>(change, get),
    ...cardListActions<BookmarkListFields>(change, get),
    setLayout: (layout) => change({ layout }),
    setArchiveEnabled: (on) =>
      change({
        archiveEnabled: on,
        ...emptied(),
        forceReload: true,
        ...(on ? { filter: { ...get().filter, archiving: false, types: [] } } : {}),
      }),
    prependBookmark: (card) => change({ dataSource: [card, ...get().dataSource] }),
    globalSearchInit: ({ isGlobalSearch }) =>
      change({
        isGlobalSearch,
        filter: emptyCardFilter(),
        sorter: 'best-match',
        archiveEnabled: false,
        globalSearchCount: 0,
        ...emptied(),
        forceReload: true,
      }),
    globalSearchDestory: () => change(bookmarkListInitial({ pathname: '/', search: '' })),
  };
});

// ── Archived cards ───────────────────────────────────────────────────────────

export interface ArchiveListFields extends ListFields<Card, CardListFilter> {
  layout: CardLayout;
}

/** The archive list's starting state; `d=1` in the address turns full-text search on. */
export function archiveListInitial(address: PageAddress): ArchiveListFields {
  const list = bookmarkListInitial(address);
  return {
    dataSource: [],
    totalCount: 0,
    loading: false,
    forceReload: false,
    filter: { ...list.filter, deepSearch: queryFlag(address, 'd') },
    sorter: onSearch(address) ? 'date-desc' : list.sorter,
    layout: list.layout,
    // Only an archive search shows the archived tab first; the saved-cards tab is the default.
    isGlobalSearch: false,
    globalSearchCount: 0,
  };
}

export const ArchiveList = create<
  ArchiveListFields &
    ReturnType<typeof listActions<Card, CardListFilter>> &
    ReturnType<typeof cardListActions<ArchiveListFields>> & {
      setLayout: (layout: CardLayout) => Partial<ArchiveListFields>;
      globalSearchInit: (options: {
        isGlobalSearch: boolean;
        deepSearch: boolean;
      }) => Partial<ArchiveListFields>;
      globalSearchDestory: () => Partial<ArchiveListFields>;
    }
>()((set, get) => {
  const change = changer<ArchiveListFields>(set);
  return {
    ...archiveListInitial(window.location),
    ...listActions<Card, CardListFilter>(change, get),
    ...cardListActions<ArchiveListFields>(change, get),
    setLayout: (layout) => change({ layout }),
    globalSearchInit: ({ isGlobalSearch, deepSearch }) =>
      change({
        isGlobalSearch,
        filter: { ...emptyCardFilter(), deepSearch },
        sorter: 'date-desc',
        globalSearchCount: 0,
        ...emptied(),
        forceReload: true,
      }),
    globalSearchDestory: () => change(archiveListInitial({ pathname: '/', search: '' })),
  };
});

/** Full-text search on the search route; starts on when the address has `d=1`. */
export const bookmarkDeepSearch = create<{
  enabled: boolean;
  setEnabled: (enabled: boolean) => { enabled: boolean };
}>()((set) => ({
  enabled: queryFlag(window.location, 'd'),
  setEnabled: (enabled) => (set({ enabled }), { enabled }),
}));

// ── Marks ────────────────────────────────────────────────────────────────────

export type MarkListFields = ListFields<Mark, MarkListFilter>;

/** The mark list's starting state: stored types and order; global search only with `t=1`. */
export function markListInitial(address: PageAddress): MarkListFields {
  return {
    dataSource: [],
    totalCount: 0,
    loading: false,
    forceReload: false,
    filter: { fieldType: -1, colorType: 0, types: readMarkFilter().types ?? [], colors: [] },
    sorter: readMarkSorter(),
    isGlobalSearch: queryFlag(address, 't'),
    globalSearchCount: 0,
  };
}

export const MarkList = create<
  MarkListFields &
    ReturnType<typeof listActions<Mark, MarkListFilter>> & {
      setMarkList: (list: Mark[]) => Partial<MarkListFields>;
      globalSearchInit: (options: { isGlobalSearch: boolean }) => Partial<MarkListFields>;
      globalSearchDestory: () => Partial<MarkListFields>;
      updateMark: (change: {
        mark: Mark;
        colorType?: MarkColorType;
        sourceType?: MarkSourceType;
      }) => Promise<Partial<MarkListFields>>;
      batchUpdateMarkColor: (change: {
        markIds: readonly string[];
        colorType: MarkColorType;
      }) => Promise<Partial<MarkListFields>>;
    }
>()((set, get) => {
  const change = changer<MarkListFields>(set);
  const patchMarks = (ids: ReadonlySet<string>, fields: Partial<Mark>) =>
    change({
      dataSource: get().dataSource.map((mark) =>
        ids.has(mark.markID) ? { ...mark, ...fields } : mark,
      ),
    });
  return {
    ...markListInitial(window.location),
    ...listActions<Mark, MarkListFilter>(change, get),
    setMarkList: (list) => change(listed(list)),
    globalSearchInit: ({ isGlobalSearch }) =>
      change({
        isGlobalSearch,
        filter: { fieldType: -1, colorType: 0, types: [], colors: [] },
        sorter: 'date-desc',
        globalSearchCount: 0,
        ...emptied(),
        forceReload: true,
      }),
    globalSearchDestory: () => change(markListInitial({ pathname: '/', search: '' })),
    updateMark: async ({ mark, colorType, sourceType }) => {
      const next = {
        colorType: colorType ?? mark.colorType,
        sourceType: sourceType ?? mark.sourceType,
      };
      const reply = await updateMark({
        markID: mark.markID,
        noteText: mark.noteText ?? undefined,
        ...next,
      });
      return isSuccess(reply) ? patchMarks(new Set([mark.markID]), next) : {};
    },
    batchUpdateMarkColor: async ({ markIds, colorType }) => {
      const reply = await updateMarksColor(markIds, colorType);
      return isSuccess(reply) ? patchMarks(new Set(markIds), { colorType }) : {};
    },
  };
});
