import { writeCardFilter, writeCardLayout, writeCardSorter } from '../../model/keys';
import { isSearchRoute } from '../../model/listQuery';
import type { CardListFilter } from '../../model/listQuery';
import { ArchiveList, BookmarkList, type BookmarkListFields } from '../../model/listStores';
import type { CardLayout } from '../../model/options';
import { Bookmark } from '../../model/bookmarkStore';

/* The header controls write both lists, so library and archive keep one order, filter and layout. */

/** Sets the order; outside search it is remembered. */
export function chooseSorter(key: string, pathname: string): void {
  BookmarkList.getState().setSorter(key);
  ArchiveList.getState().setSorter(key);
  writeCardSorter(key, isSearchRoute(pathname));
}

/** Sets the layout on both lists and remembers it. */
export function chooseLayout(layout: CardLayout): void {
  BookmarkList.getState().setLayout(layout);
  ArchiveList.getState().setLayout(layout);
  Bookmark.getState().setLayout(layout);
  writeCardLayout(layout);
}

/** Applies the changed filter fields; outside search they are remembered. */
export function chooseFilter(patch: Partial<CardListFilter>, pathname: string): void {
  BookmarkList.getState().setFilter(patch);
  ArchiveList.getState().setFilter(patch);
  writeCardFilter(
    { ...patch, types: patch.types ? [...patch.types] : undefined },
    isSearchRoute(pathname),
  );
}

/** Flips the "Archived" switch; turning it on clears the type filter and forgets the stored one. */
export function toggleArchived(): void {
  const on = !BookmarkList.getState().archiveEnabled;
  BookmarkList.getState().setArchiveEnabled(on);
  if (on) {
    ArchiveList.getState().setFilter({ types: [], archiving: false });
    localStorage.removeItem('vantu_bookmark_filter');
  }
}

/** What the library and the archive list have in common for drawing them. */
export type SharedListFields = Pick<
  BookmarkListFields,
  'dataSource' | 'totalCount' | 'layout' | 'sorter' | 'filter' | 'loading' | 'forceReload'
>;

/** Reads the archive list on archive views and the library list elsewhere. */
export function useCardListState<T>(archived: boolean, pick: (state: SharedListFields) => T): T {
  const library = BookmarkList(pick);
  const archive = ArchiveList(pick);
  return archived ? archive : library;
}

/** Asks the list on screen to load again from its first page. */
export function reloadList(archived: boolean): void {
  if (archived) ArchiveList.getState().setForceReload(true);
  else BookmarkList.getState().setForceReload(true);
}

/** Calls `listener` whenever the list starts over. */
export function onListReload(archived: boolean, listener: () => void): () => void {
  const changed = (now: SharedListFields, before: SharedListFields) => {
    if (now.forceReload && !before.forceReload) listener();
  };
  return archived ? ArchiveList.subscribe(changed) : BookmarkList.subscribe(changed);
}
