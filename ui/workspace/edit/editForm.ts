import { create } from 'zustand';
import type { BookmarkChange } from '../../client';
import type { BookmarkForm } from '../../model/bookmarkStore';
import type { FolderNode } from '../../model/conversions';
import { BookmarkType } from '../../model/enums';
import { folderTrail } from '../../model/folderTree';
import { isArchiveRoute, isCardRoute, routePath } from '../../model/listQuery';

/** The folder line of the edit form: no folder, one we do not know, or the folder's path. */
export type FolderLabel = { kind: 'none' } | { kind: 'unknown' } | { kind: 'path'; text: string };

/** "Top/.../Parent/Name" beyond three levels, else every ancestor and the folder. */
export function folderLabel(folders: readonly FolderNode[], folderId: string): FolderLabel {
  if (!folderId) return { kind: 'none' };
  const names = folderTrail(folders, folderId).map((folder) => folder.groupName);
  if (names.length === 0) return { kind: 'unknown' };
  if (names.length > 3) {
    return { kind: 'path', text: `${names[0]}/.../${names[names.length - 2]}/${names.at(-1)}` };
  }
  return { kind: 'path', text: names.join('/') };
}

/** What a save sends besides the card's id, `archiving` and the tags. */
export function savedValues(form: BookmarkForm): Omit<BookmarkChange, 'userSearchEngineID'> {
  const text =
    form.type === BookmarkType.Note
      ? { content: (form.content ?? '').trim() }
      : { title: form.title.trim(), description: form.description.trim() };
  return {
    ...text,
    starTarget: form.starTarget,
    groupId: form.folderId || '',
    cover: form.cover?.key ?? '',
    coverOriginal: form.cover?.src ?? '',
  };
}

/** Every card but a memo needs a title. */
export const lacksTitle = (form: BookmarkForm) =>
  form.type !== BookmarkType.Note && form.title.trim() === '';

/**
 * Whether the dialog was opened from a view of archived cards: an archive route, the library
 * list with its "Archived" switch on (not in the reader), or the search's archive tab.
 */
export function openedFromArchive(
  pathname: string,
  libraryArchived: boolean,
  searchArchiveTab: boolean,
): boolean {
  if (isArchiveRoute(pathname)) return true;
  if (routePath(pathname).startsWith('/search')) return searchArchiveTab;
  return libraryArchived && !isCardRoute(pathname);
}

export type EditPage = 'home' | 'cover' | 'folder';

interface EditPages {
  pageKey: EditPage;
  pageAction: 'push' | 'pop';
  folderExpandedKeys: string[];
  /** The dialog was opened on one page alone. */
  isSingleRoute: boolean;
}

const firstPage: EditPages = {
  pageKey: 'home',
  pageAction: 'push',
  folderExpandedKeys: [],
  isSingleRoute: false,
};

/** The edit dialog's page stack. */
export const editPages = create<EditPages>()(() => firstPage);

export const pushPage = (pageKey: EditPage) => editPages.setState({ pageKey, pageAction: 'push' });
export const popPage = () => editPages.setState({ pageKey: 'home', pageAction: 'pop' });
export const setSingleRoute = (pageKey: EditPage) =>
  editPages.setState({ pageKey, pageAction: 'push', isSingleRoute: true });
export const clearPages = () => editPages.setState(firstPage);
