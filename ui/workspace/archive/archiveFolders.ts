import { isSuccess, updateFolder } from '../../client';
import { previousFolder } from '../../model/folderTree';
import {
  currentArchivedFolders,
  reloadArchivedFolders,
  reloadArchiveTotal,
  reloadFolders,
} from '../../model/libraryData';
import { ArchiveList } from '../../model/listStores';
import { tn } from '../../presentation/i18n/translate';
import { showToast } from '../../presentation/toast/toast';
import { removeFolder } from '../folders/folderActions';

/* What the archived folders' menu does: restore, and delete with or without the cards. */

/** The archived section opens only when it was opened before ("1"); the library's is the reverse. */
export const ARCHIVE_SECTION = 'vantu_collapse_folder_archive';
export const isArchiveSectionOpen = () => localStorage.getItem(ARCHIVE_SECTION) === '1';
export const setArchiveSectionOpen = (open: boolean) =>
  localStorage.setItem(ARCHIVE_SECTION, open ? '1' : '');

/** Archive counts, both folder trees and the list on screen after a folder left the archive. */
function refreshArchive(): void {
  void reloadArchiveTotal();
  void reloadArchivedFolders();
  void reloadFolders();
  ArchiveList.getState().setForceReload(true);
}

/**
 * Where the view goes when the open archived folder went away: the folder before it in the
 * archived tree, or all archived cards; undefined when another folder is open.
 */
export function addressAfterRemoval(openId: string | null, removedId: string): string | undefined {
  if (openId !== removedId) return undefined;
  const previous = previousFolder(currentArchivedFolders(), removedId);
  return previous ? `/archive/folder?id=${encodeURIComponent(previous)}` : '/archive/all';
}

export async function restoreFolder(groupId: string): Promise<boolean> {
  const reply = await updateFolder({ groupId, archiving: false });
  if (!isSuccess(reply)) return false;
  showToast('success', tn('card', 'yhf已恢复'), { duration: 1 });
  refreshArchive();
  return true;
}

/** "Delete ALL" (the folder with its cards) or "Move out" (the cards stay archived). */
export async function deleteArchivedFolder(groupId: string, keepCards: boolean): Promise<boolean> {
  const done = await removeFolder(groupId, keepCards ? 'deleteOnly' : 'delete');
  if (done) refreshArchive();
  return done;
}
