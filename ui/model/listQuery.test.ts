import { describe, expect, it } from 'vitest';
import {
  buildBookmarkQuery,
  buildMarkQuery,
  isArchiveRoute,
  isSaveRoute,
  isTagRoute,
  resolveTagFilter,
  type BookmarkQueryInput,
} from './listQuery';
import type { Tag } from './wire';

const base: BookmarkQueryInput = {
  path: '/all',
  query: {},
  sorter: 'date-desc',
  filter: { fieldType: -1, types: [], archiving: false },
  archiveEnabled: false,
  deepSearch: false,
  cursor: '',
  page: 1,
  tagIds: [],
};
const q = (change: Partial<BookmarkQueryInput>) => buildBookmarkQuery({ ...base, ...change });
const noFilter = { filters: [], archiving: false };

describe('buildBookmarkQuery: sort keys', () => {
  it.each([
    // sorter, cursor, page, endpoint, order params
    ['date-desc', '', 1, 'ReadBookmarksByDate', { asc: false, page: 1 }],
    ['date-desc', 'c50', 2, 'ReadBookmarksByDate', { asc: false, lastBookmarkId: 'c50', page: 2 }],
    ['date-asc', 'c9', 3, 'ReadBookmarksByDate', { asc: true, lastBookmarkId: 'c9', page: 3 }],
    ['title-asc', 'c50', 2, 'ReadBookmarks', { asc: true, orderType: 1, page: 2 }],
    ['title-desc', '', 3, 'ReadBookmarks', { asc: false, orderType: 1, page: 3 }],
    ['url-asc', 'c1', 2, 'ReadBookmarks', { asc: true, orderType: 2, page: 2 }],
    ['url-desc', '', 1, 'ReadBookmarks', { asc: false, orderType: 2, page: 1 }],
    ['update-date-desc', 'c1', 2, 'ReadBookmarks', { asc: false, orderType: 3, page: 2 }],
    ['update-date-asc', '', 1, 'ReadBookmarks', { asc: true, orderType: 3, page: 1 }],
  ])('%s with cursor "%s" on page %i', (sorter, cursor, page, endpoint, order) => {
    expect(q({ sorter, cursor, page })).toEqual({ endpoint, params: { ...order, ...noFilter } });
  });
});

describe('buildBookmarkQuery: routes', () => {
  it.each([
    // path, query, by-date endpoint, other endpoint, route params
    ['/inbox', {}, 'ReadInboxBookmarksByDate', 'ReadInboxBookmarks', {}],
    ['/all', {}, 'ReadBookmarksByDate', 'ReadBookmarks', {}],
    ['/my/all', {}, 'ReadBookmarksByDate', 'ReadBookmarks', {}],
    ['/folder', { id: 'g1' }, 'ReadBookmarksByDate', 'ReadBookmarks', { groupId: 'g1' }],
    ['/tag', { id: 't1' }, 'ReadBookmarksByDate', 'ReadBookmarks', { tagId: ['t1'] }],
    ['/tag', { id: 'untagged' }, 'ReadBookmarksByDate', 'ReadBookmarks', { tagId: [] }],
    ['/starred', {}, 'ReadBookmarksByDate', 'ReadBookmarks', { starTarget: true }],
    ['/archive/all', {}, 'ReadBookmarksByDate', 'ReadBookmarks', {}],
    ['/archive/folder', { id: 'g2' }, 'ReadBookmarksByDate', 'ReadBookmarks', { groupId: 'g2' }],
    ['/today', {}, 'ReadRecentBookmarksByDate', 'ReadRecentBookmarks', {}],
    [
      '/smartfolder',
      { id: 's1' },
      'ReadSmartFolderBookmarksByDate',
      'ReadSmartFolderBookmarks',
      { aisearchId: 's1' },
    ],
  ])('%s %j', (path, query, byDate, other, params) => {
    expect(q({ path, query })).toEqual({
      endpoint: byDate,
      params: { asc: false, page: 1, ...noFilter, ...params },
    });
    expect(q({ path, query, sorter: 'title-asc' })).toEqual({
      endpoint: other,
      params: { asc: true, orderType: 1, page: 1, ...noFilter, ...params },
    });
  });

  it('sends the archive switch whatever the filter says', () => {
    const filter = { fieldType: -1, types: [], archiving: true };
    expect(q({ path: '/folder', query: { id: 'g' }, filter }).params.archiving).toBe(false);
    expect(q({ path: '/inbox', archiveEnabled: true }).params.archiving).toBe(true);
  });
});

describe('buildBookmarkQuery: filters', () => {
  it.each([
    // types, fieldType, expected filter params
    [[], -1, { filters: [] }],
    [[-1], -1, { filters: [] }],
    [[1, 2], -1, { filters: [1, 2] }],
    [[-2], -1, { filters: [0], isArticle: true }],
    [[-3, 3], -1, { filters: [3, 0], isArticle: false }],
    [[-2, -3], -1, { filters: [0] }],
    [[-2, -3, 6], 0, { filters: [6, 0], fieldType: 0 }],
    [[], 1, { filters: [], fieldType: 1 }],
  ])('types %j, fieldType %i', (types, fieldType, expected) => {
    const { params } = q({ filter: { fieldType, types, archiving: false } });
    expect({
      filters: params.filters,
      isArticle: params.isArticle,
      fieldType: params.fieldType,
    }).toEqual({ isArticle: undefined, fieldType: undefined, ...expected });
  });
});

describe('buildBookmarkQuery: search and tag filter', () => {
  const archivedFilter = { fieldType: -1, types: [], archiving: true };
  it.each([
    // label, change, endpoint, params
    [
      'deep search pages by number with the filter archiving',
      { deepSearch: true, cursor: 'c1', page: 2, filter: archivedFilter },
      'searchBookmarksFullText',
      { page: 2, filters: [], keyword: 'cat', archiving: true },
    ],
    [
      'best match pages by number',
      { sorter: 'best-match', page: 3 },
      'searchBookmarksByRelevance',
      { page: 3, filters: [], keyword: 'cat', archiving: false },
    ],
    [
      'deep search wins over best match',
      { sorter: 'best-match', deepSearch: true },
      'searchBookmarksFullText',
      { page: 1, filters: [], keyword: 'cat', archiving: false },
    ],
    [
      'by date keeps the cursor and sends the archive switch, not the filter',
      { cursor: 'c7', page: 2, filter: archivedFilter },
      'ReadBookmarksByDate',
      { asc: false, lastBookmarkId: 'c7', page: 2, filters: [], keyword: 'cat', archiving: false },
    ],
    [
      'other sorts use the card query',
      { sorter: 'url-desc', cursor: 'c7', page: 2 },
      'ReadBookmarks',
      { asc: false, orderType: 2, page: 2, filters: [], keyword: 'cat', archiving: false },
    ],
  ])('/search: %s', (_label, change, endpoint, params) => {
    expect(q({ path: '/search', query: { q: 'cat' }, ...change })).toEqual({ endpoint, params });
  });

  it('"/tagfilter" uses the ordinary list with no keyword and the resolved tag ids', () => {
    const change = { path: '/tagfilter', query: { q: 'a+b' }, tagIds: ['t1', 't2'] };
    expect(q({ ...change, deepSearch: true, sorter: 'best-match' }).endpoint).toBe('ReadBookmarks');
    expect(q(change)).toEqual({
      endpoint: 'ReadBookmarksByDate',
      params: { asc: false, page: 1, ...noFilter, keyword: '', tagId: ['t1', 't2'] },
    });
  });
});

describe('buildMarkQuery', () => {
  const filter = { fieldType: -1, colorType: 0, types: [], colors: [] };
  it.each([
    [
      'by date with a cursor and no page',
      { sorter: 'date-desc', cursor: 'm9', page: 2 },
      'getMarksByDate',
      { asc: false, lastMarkId: 'm9', filters: [], colorTypes: [] },
    ],
    [
      'other sorts by page',
      { sorter: 'update-date-asc', cursor: 'm9', page: 2 },
      'getMarks',
      { asc: true, orderType: 3, page: 2, filters: [], colorTypes: [] },
    ],
    [
      'colours, types and field',
      { filter: { fieldType: 0, colorType: 0, types: [-2], colors: [1, 3] } },
      'getMarksByDate',
      { asc: false, filters: [0], isArticle: true, fieldType: 0, colorTypes: [1, 3] },
    ],
    [
      "a card's highlights",
      { path: '/highlights/save/c%201' },
      'getMarksByDate',
      { asc: false, filters: [], colorTypes: [], engineID: 'c 1' },
    ],
    [
      'search',
      { path: '/search', query: { q: 'owl' } },
      'getMarksByDate',
      { asc: false, filters: [], colorTypes: [], keyword: 'owl' },
    ],
  ])('%s', (_label, change, endpoint, params) => {
    const input = {
      path: '/highlights',
      query: {},
      sorter: 'date-desc',
      filter,
      cursor: '',
      page: 1,
    };
    expect(buildMarkQuery({ ...input, ...change })).toEqual({ endpoint, params });
  });
});

describe('resolveTagFilter', () => {
  const tag = (tagID: string, name: string, parentId = ''): Tag =>
    ({ tagID, name, parentId, rank: 0, bookmarkCount: 0 }) as Tag;
  const tags = [tag('r', 'Reading'), tag('b', 'Books', 'r'), tag('x', 'Books')];
  it.each([
    ['Reading/Books', ['b']],
    ['Books+Reading', ['x', 'r']],
    ['Reading/Films', undefined],
    ['Books+Nope', undefined],
    ['', []],
  ])('%s', (path, expected) => {
    expect(resolveTagFilter(path, tags)).toEqual(expected);
  });
});

describe('route groups', () => {
  it.each([
    // path, save, tag, archive
    ['/inbox', true, false, false],
    ['/my/folder', true, false, false],
    ['/search', true, false, false],
    ['/tag', false, true, false],
    ['/tagfilter', false, false, false],
    ['/archive/folder', false, false, true],
    ['/card', false, false, false],
  ])('%s', (path, save, tag, archive) => {
    expect([isSaveRoute(path), isTagRoute(path), isArchiveRoute(path)]).toEqual([
      save,
      tag,
      archive,
    ]);
  });
});
