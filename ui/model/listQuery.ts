import type { CardListParams, MarkListFilters } from '../client';
import { BookmarkOrderType, type BookmarkFieldType, type MarkColorType } from './enums';
import { tagPath } from './conversions';
import type { Tag } from './wire';

/** A route's query values as a plain object (`{ id: "g1" }`). */
export type RouteQuery = Readonly<Record<string, string | undefined>>;

/** The card list filter of the list store. */
export interface CardListFilter {
  fieldType: number;
  types: readonly number[];
  archiving: boolean;
  deepSearch?: boolean;
}

/** The mark list filter of the list store. */
export interface MarkListFilter {
  fieldType: number;
  colorType: number;
  types: readonly number[];
  colors: readonly number[];
}

export type CardEndpoint =
  | 'ReadInboxBookmarksByDate'
  | 'ReadInboxBookmarks'
  | 'ReadBookmarksByDate'
  | 'ReadBookmarks'
  | 'ReadRecentBookmarksByDate'
  | 'ReadRecentBookmarks'
  | 'ReadSmartFolderBookmarksByDate'
  | 'ReadSmartFolderBookmarks'
  | 'searchBookmarksFullText'
  | 'searchBookmarksByRelevance';

export interface BookmarkQueryInput {
  /** Route path such as "/folder". */
  path: string;
  query: RouteQuery;
  sorter: string;
  filter: CardListFilter;
  archiveEnabled: boolean;
  deepSearch: boolean;
  /** Id of the last loaded card, or empty. */
  cursor: string;
  /** The page about to be requested (1 for the first). */
  page: number;
  /** Tag ids resolved from a "/tagfilter" query. */
  tagIds: readonly string[];
}

export interface BookmarkQuery {
  endpoint: CardEndpoint;
  params: CardListParams;
}

/** Paths may carry a leading "/my"; every rule reads them without it. */
export function routePath(path: string): string {
  const bare = path.replace(/^\/my(?=\/|$)/, '');
  return bare === '' ? '/' : bare;
}

export const isSearchRoute = (path: string) => /^\/(search|tagfilter)(\/|$)/.test(routePath(path));

/** "/inbox", "/all", "/starred", "/today", "/smartfolder", "/folder" and "/search". */
export const isSaveRoute = (path: string) =>
  /^\/(inbox|all|starred|today|smartfolder|folder|search)/.test(routePath(path));
export const isTagRoute = (path: string) => path.includes('/tag') && !path.includes('/tagfilter');
export const isArchiveRoute = (path: string) => path.includes('/archive');
export const isCardRoute = (path: string) => path.includes('/card');
export const isDuplicatesRoute = (path: string) => path.includes('/dup-link-detect');
export const isHighlightsRoute = (path: string) => path.includes('/highlights');

type SortForm = { byDate: true; asc: boolean } | { byDate: false; asc: boolean; orderType: number };

/** "date…" keys page by cursor; other keys by page with an order type. */
function sortForm(sorter: string): SortForm {
  const asc = sorter.includes('asc');
  if (sorter.startsWith('date')) return { byDate: true, asc };
  const orderType = sorter.startsWith('title')
    ? BookmarkOrderType.Title
    : sorter.includes('date')
      ? BookmarkOrderType.UpdatedTime
      : BookmarkOrderType.Website;
  return { byDate: false, asc, orderType };
}

/**
 * The type filter on the wire: articles (-2) and plain pages (-3) both travel as type 0, told
 * apart by `isArticle` only when exactly one of them is chosen.
 */
function typeParams(types: readonly number[]): { filters: number[]; isArticle?: boolean } {
  const article = types.includes(-2);
  const page = types.includes(-3);
  const rest = types.filter((type) => type !== -2 && type !== -3 && type !== -1);
  const filters = article || page ? [...new Set([...rest, 0])] : rest;
  if (!filters.includes(0) || (article && page)) return { filters };
  return { filters, isArticle: article };
}

function filterParams(filter: { types: readonly number[]; fieldType: number }) {
  const params: { filters: number[]; isArticle?: boolean; fieldType?: BookmarkFieldType } =
    typeParams(filter.types);
  if (filter.fieldType !== -1) params.fieldType = filter.fieldType as BookmarkFieldType;
  return params;
}

type Scope = {
  params: CardListParams;
  byDate: CardEndpoint;
  other: CardEndpoint;
};

function scopeOf(path: string, query: RouteQuery): Scope | 'search' {
  const bare = routePath(path);
  const id = query.id ?? '';
  const my = { byDate: 'ReadBookmarksByDate', other: 'ReadBookmarks' } as const;
  if (bare.startsWith('/inbox') || bare === '/') {
    return { params: {}, byDate: 'ReadInboxBookmarksByDate', other: 'ReadInboxBookmarks' };
  }
  if (bare.startsWith('/today')) {
    return { params: {}, byDate: 'ReadRecentBookmarksByDate', other: 'ReadRecentBookmarks' };
  }
  if (bare.startsWith('/smartfolder')) {
    return {
      params: { aisearchId: id },
      byDate: 'ReadSmartFolderBookmarksByDate',
      other: 'ReadSmartFolderBookmarks',
    };
  }
  if (isSearchRoute(bare)) return 'search';
  if (bare.startsWith('/folder')) return { params: { groupId: id }, ...my };
  if (bare.startsWith('/tag')) return { params: { tagId: id === 'untagged' ? [] : [id] }, ...my };
  if (bare.startsWith('/starred')) return { params: { starTarget: true }, ...my };
  if (bare.startsWith('/archive/folder') && id) return { params: { groupId: id }, ...my };
  return { params: {}, ...my };
}

/**
 * Which card list endpoint a list view calls for its next page, and with which parameters.
 * Lists stay arrays; the endpoint module joins them.
 */
export function buildBookmarkQuery(input: BookmarkQueryInput): BookmarkQuery {
  const { path, query, filter, page, tagIds } = input;
  const sort = sortForm(input.sorter);
  const paging: CardListParams = sort.byDate
    ? { asc: sort.asc, ...(input.cursor ? { lastBookmarkId: input.cursor } : {}), page }
    : { asc: sort.asc, orderType: sort.orderType as BookmarkOrderType, page };
  const tagFilter = tagIds.length > 0 ? { tagId: tagIds } : {};
  const scope = scopeOf(path, query);
  if (scope === 'search') {
    // A tag filter always uses the ordinary list: no keyword, no full-text or relevance search.
    const tagFiltered = routePath(path).startsWith('/tagfilter');
    const keyword = tagFiltered ? '' : (query.q ?? '');
    const searched = {
      ...filterParams(filter),
      keyword,
      archiving: filter.archiving,
      ...tagFilter,
    };
    if (input.deepSearch && !tagFiltered) {
      return { endpoint: 'searchBookmarksFullText', params: { page, ...searched } };
    }
    if (input.sorter === 'best-match' && !tagFiltered) {
      return { endpoint: 'searchBookmarksByRelevance', params: { page, ...searched } };
    }
    return {
      endpoint: sort.byDate ? 'ReadBookmarksByDate' : 'ReadBookmarks',
      params: { ...paging, ...searched, archiving: input.archiveEnabled },
    };
  }
  return {
    endpoint: sort.byDate ? scope.byDate : scope.other,
    params: {
      ...paging,
      ...filterParams(filter),
      ...scope.params,
      archiving: input.archiveEnabled,
      ...tagFilter,
    },
  };
}

export interface MarkQueryInput {
  path: string;
  query: RouteQuery;
  sorter: string;
  filter: MarkListFilter;
  /** Id of the last loaded mark, or empty. */
  cursor: string;
  page: number;
}

export type MarkQuery =
  | {
      endpoint: 'getMarksByDate';
      params: MarkListFilters & { asc: boolean; lastMarkId?: string };
    }
  | {
      endpoint: 'getMarks';
      params: MarkListFilters & { asc: boolean; orderType: BookmarkOrderType; page: number };
    };

/** Which mark list endpoint a mark list calls next: by date with a cursor, else by page. */
export function buildMarkQuery(input: MarkQueryInput): MarkQuery {
  const { path, query, filter } = input;
  const sort = sortForm(input.sorter);
  const bare = routePath(path);
  const card = /^\/highlights\/save\/([^/]+)/.exec(bare);
  const filters: MarkListFilters = {
    ...filterParams(filter),
    colorTypes: filter.colors as MarkColorType[],
    ...(card ? { engineID: decodeURIComponent(card[1]) } : {}),
    ...(bare.startsWith('/search') ? { keyword: query.q ?? '' } : {}),
  };
  if (sort.byDate) {
    const cursor = input.cursor ? { lastMarkId: input.cursor } : {};
    return { endpoint: 'getMarksByDate', params: { asc: sort.asc, ...cursor, ...filters } };
  }
  const orderType = sort.orderType as BookmarkOrderType;
  return {
    endpoint: 'getMarks',
    params: { asc: sort.asc, orderType, page: input.page, ...filters },
  };
}

/**
 * Resolves the tag paths of a "/tagfilter" query (`q`, paths joined with "+") to tag ids.
 * Undefined when any path names no tag: the list then stays empty.
 */
export function resolveTagFilter(
  q: string | undefined,
  tags: readonly Tag[],
): string[] | undefined {
  const paths = (q ?? '').split('+').filter((path) => path !== '');
  const byPath = new Map(tags.map((tag) => [tagPath(tags, tag.tagID), tag.tagID]));
  const ids: string[] = [];
  for (const path of paths) {
    const id = byPath.get(path);
    if (id === undefined) return undefined;
    ids.push(id);
  }
  return ids;
}
