import type { NavigateFunction } from 'react-router-dom';
import { create } from 'zustand';
import { addSearchKeyword } from '../../model/keys';
import { ArchiveList, BookmarkList, bookmarkDeepSearch, MarkList } from '../../model/listStores';
import { tagFilterArea, typedPaths } from './searchText';

/** The header's search box: its text and whether its panel is open. */
export const searchBox = create<{ text: string; headerSearchActive: boolean }>()(() => ({
  text: '',
  headerSearchActive: false,
}));

export const setBoxText = (text: string) => searchBox.setState({ text });
export const setPanelOpen = (headerSearchActive: boolean) =>
  searchBox.setState({ headerSearchActive });

/** "all" opens the saved cards, "bookmark" with full-text search, "mark" the annotations. */
export type SearchKind = 'all' | 'bookmark' | 'mark' | 'archive';

/** Runs a keyword search: remembered, the three result lists set up, the search page opened. */
export function runSearch(
  kind: SearchKind,
  keyword: string,
  navigate: NavigateFunction,
  pathname: string,
): void {
  const trimmed = keyword.trim();
  if (!trimmed) return;
  addSearchKeyword(trimmed);
  bookmarkDeepSearch.getState().setEnabled(kind === 'bookmark');
  BookmarkList.getState().globalSearchInit({ isGlobalSearch: kind === 'bookmark' });
  MarkList.getState().globalSearchInit({ isGlobalSearch: kind === 'mark' });
  ArchiveList.getState().globalSearchInit({
    isGlobalSearch: kind === 'archive',
    deepSearch: false,
  });
  searchBox.setState({ text: trimmed, headerSearchActive: false });
  navigate(`/search?q=${encodeURIComponent(trimmed)}`, { replace: pathname.startsWith('/search') });
}

/** Runs a tag search: the typed paths filter the cards of the area the search began in. */
export function runTagSearch(
  text: string,
  navigate: NavigateFunction,
  pathname: string,
  navi: string | null,
): void {
  if (!text.includes('#')) return runSearch('all', text, navigate, pathname);
  const paths = typedPaths(text);
  BookmarkList.getState().setForceReload(true);
  ArchiveList.getState().setForceReload(true);
  searchBox.setState({ headerSearchActive: false });
  const area = tagFilterArea(pathname, navi);
  navigate(`/tagfilter?navi=${area}&q=${encodeURIComponent(paths.join('+'))}`, { replace: true });
}
