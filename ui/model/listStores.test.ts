import { describe, expect, it } from 'vitest';
import { fakeService } from '../test/api';
import { renderHook, waitFor } from '@testing-library/react';
import { Providers } from '../test/library';
import { currentFolders, useLibraryTags } from './libraryData';
import { foldersQuery } from './libraryQueries';
import { Folder } from './libraryStores';
import { queryClient } from './queryCache';
import {
  BookmarkList,
  MarkList,
  archiveListInitial,
  bookmarkListInitial,
  markListInitial,
} from './listStores';

const STORED_FILTER = '{"types":[2],"archiving":true,"fieldType":0}';

describe('initial list state', () => {
  it.each([
    // address, what the card, archive and mark lists start with
    [
      '/all',
      '',
      { types: [2], archiving: true, sorter: 'title-asc', global: true },
      { sorter: 'title-asc', deepSearch: false, global: false },
      { global: false },
    ],
    [
      '/search',
      '?q=x&t=1&d=1',
      { types: [], archiving: false, sorter: 'best-match', global: false },
      { sorter: 'date-desc', deepSearch: true, global: false },
      { global: true },
    ],
  ])('%s%s', (pathname, search, cards, archive, marks) => {
    localStorage.setItem('vantu_bookmark_filter', STORED_FILTER);
    localStorage.setItem('vantu_bookmark_sorter', 'title-asc');
    localStorage.setItem('vantu_bookmark_layout', 'list');
    localStorage.setItem('vantu_mark_filter', '{"types":[1],"colors":[3]}');
    localStorage.setItem('vantu_mark_sorter', 'update-date-asc');
    const address = { pathname, search };
    const list = bookmarkListInitial(address);
    expect({
      types: list.filter.types,
      archiving: list.filter.archiving,
      sorter: list.sorter,
      global: list.isGlobalSearch,
    }).toEqual(cards);
    expect([list.filter.fieldType, list.layout]).toEqual([-1, 'list']);
    const archived = archiveListInitial(address);
    expect({
      sorter: archived.sorter,
      deepSearch: archived.filter.deepSearch,
      global: archived.isGlobalSearch,
    }).toEqual(archive);
    const markList = markListInitial(address);
    expect(markList.isGlobalSearch).toBe(marks.global);
    expect([markList.filter.types, markList.filter.colors, markList.sorter]).toEqual([
      [1],
      [],
      'update-date-asc',
    ]);
  });
});

describe('list actions', () => {
  it('reloads from the first page on order, filter and archive changes', () => {
    const list = BookmarkList.getState();
    list.setBookmarkList([{ userSearchEngineID: 'c1' } as never]);
    list.setTotalCount(9);
    expect(list.setFilter({ types: [1] })).toMatchObject({ dataSource: [], forceReload: true });
    expect(BookmarkList.getState().filter).toMatchObject({ types: [1], fieldType: -1 });
    expect(BookmarkList.getState().setArchiveEnabled(true).filter).toMatchObject({
      types: [],
      archiving: false,
    });
    expect(BookmarkList.getState().setBookmarkList([])).toEqual({
      dataSource: [],
      forceReload: false,
      totalCount: 0,
    });
  });

  it('starts a search with relevance order and returns to the stored state after', () => {
    localStorage.setItem('vantu_bookmark_sorter', 'url-asc');
    BookmarkList.getState().globalSearchInit({ isGlobalSearch: true });
    expect(BookmarkList.getState()).toMatchObject({ sorter: 'best-match', forceReload: true });
    BookmarkList.getState().globalSearchDestory();
    expect(BookmarkList.getState().sorter).toBe('url-asc');
    MarkList.getState().globalSearchInit({ isGlobalSearch: true });
    expect(MarkList.getState().sorter).toBe('date-desc');
  });

  it('patches a mark only after the service accepted the change', async () => {
    const mark = { markID: 'm1', colorType: 1, sourceType: 0, noteText: null } as never;
    MarkList.getState().setMarkList([mark]);
    const sent = fakeService(() => ({ body: { code: -1, message: 'no', data: null } }));
    await MarkList.getState().updateMark({ mark, colorType: 4 });
    expect(MarkList.getState().dataSource[0].colorType).toBe(1);
    fakeService(() => ({ body: { code: 200, message: '', data: null } }));
    await MarkList.getState().updateMark({ mark, colorType: 4 });
    expect(MarkList.getState().dataSource[0].colorType).toBe(4);
    expect(Object.fromEntries(new URLSearchParams(sent[0].body))).toEqual({
      markID: 'm1',
      colorType: '4',
      sourceType: '0',
    });
  });
});

describe('folders and tags as the views read them', () => {
  it('takes the inbox out of the folder tree and expands every parent the first time', async () => {
    const folder = (groupId: string, index: number, parentGroupId: string | null = null) => ({
      groupId,
      groupName: groupId,
      parentGroupId,
      index,
    });
    fakeService(() => ({
      body: {
        code: 200,
        message: '',
        data: [folder('inbox', 0), folder('b', 2), folder('a', 1), folder('a1', 0, 'a')],
      },
    }));
    await queryClient.fetchQuery(foldersQuery());
    const { inbox, folderList } = currentFolders();
    expect(inbox).toMatchObject({ groupId: 'inbox', groupName: '未分类' });
    expect(folderList.map((f) => [f.groupId, f.childNodes, f.parentNodes])).toEqual([
      ['a', ['a1'], []],
      ['a1', [], ['a']],
      ['b', [], []],
    ]);
    expect(Folder.getState().folderTreeExpandedKeys).toEqual(['a']);
    expect(localStorage.getItem('vantu_tree_keys_expanded_folder')).toBe('["a"]');
  });

  it('orders tags by card count', async () => {
    const tag = (tagID: string, bookmarkCount: number) => ({ tagID, name: tagID, bookmarkCount });
    fakeService(() => ({
      body: {
        code: 200,
        message: '',
        data: { tagList: [tag('a', 1), tag('b', 5), tag('c', 3)], hasNoTagEngineCount: 7 },
      },
    }));
    const { result } = renderHook(useLibraryTags, { wrapper: Providers });
    await waitFor(() =>
      expect(result.current.tagList.map((t) => t.tagID)).toEqual(['b', 'c', 'a']),
    );
    expect(result.current.unTaggedCount).toBe(7);
  });
});
