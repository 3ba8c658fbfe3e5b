import {
  createSmartFolder,
  deleteSmartFolder,
  isSuccess,
  renameSmartFolder,
  setSmartFolderIcon,
  sortSmartFolders,
  updateSmartFolder,
} from '../../client';
import { currentSmartFolders, reloadSmartFolders, setSmartFolders } from '../../model/libraryData';
import { BookmarkList } from '../../model/listStores';
import type { IconRecord, SmartFolder as SmartFolderRecord } from '../../model/records';
import { tn } from '../../presentation/i18n/translate';
import { showToast } from '../../presentation/toast/toast';
import { clearDialog, SmartFolderDialogStore } from './smartFolderDialog';
import { formFromValues } from './smartFolderForm';

/* What the sidebar and the dialog do to smart folders: each sends its request and refreshes. */

/** The id of the smart folder on screen, if the route shows one. */
export function shownSmartFolderId(): string | null {
  const { pathname, search } = window.location;
  return /^(\/my)?\/smartfolder$/.test(pathname) ? new URLSearchParams(search).get('id') : null;
}

/** Where the view goes when the smart folder on screen is deleted: the one below, above, or the inbox. */
export function neighbourPath(before: readonly SmartFolderRecord[], idStr: string): string {
  const at = before.findIndex((folder) => folder.idStr === idStr);
  const next = before[at + 1] ?? before[at - 1];
  return next ? `/smartfolder?id=${encodeURIComponent(next.idStr)}` : '/inbox';
}

/** Saves the dialog (create or edit); true when it closed. */
export async function saveDialog(): Promise<boolean> {
  const { dataSource, values, submitting } = SmartFolderDialogStore.getState();
  if (submitting || values.name.trim() === '') return false;
  SmartFolderDialogStore.setState({ submitting: true });
  const form = formFromValues(values, Boolean(dataSource));
  const reply = dataSource
    ? await updateSmartFolder(dataSource.idStr, form)
    : await createSmartFolder(form);
  SmartFolderDialogStore.setState({ submitting: false });
  if (!isSuccess(reply)) return false;
  await reloadSmartFolders();
  clearDialog();
  if (dataSource && shownSmartFolderId() === dataSource.idStr) {
    BookmarkList.getState().setForceReload(true);
  }
  return true;
}

/**
 * Deletes a smart folder; on success it leaves the list and, when it was on screen, `navigate`
 * moves to its neighbour.
 */
export async function removeSmartFolder(
  idStr: string,
  navigate: (path: string) => void,
): Promise<boolean> {
  const before = currentSmartFolders();
  const reply = await deleteSmartFolder(idStr);
  if (!isSuccess(reply)) return false;
  setSmartFolders(before.filter((folder) => folder.idStr !== idStr));
  if (shownSmartFolderId() === idStr) navigate(neighbourPath(before, idStr));
  return true;
}

/** Shows a new order at once and sends it; a failure puts the old order back. */
export async function sortSmartFolderList(next: SmartFolderRecord[]): Promise<boolean> {
  const before = currentSmartFolders();
  setSmartFolders(next);
  const reply = await sortSmartFolders(next.map((folder) => folder.idStr));
  if (isSuccess(reply)) return true;
  setSmartFolders(before);
  showToast('error', tn('card', 'czsbqshzs操作失败请稍后再试'), { duration: 1 });
  return false;
}

/** Renames when the trimmed name is new and not empty; editing ends either way. */
export async function renameSmartFolderTo(idStr: string, typed: string): Promise<boolean> {
  const name = typed.trim();
  const folder = currentSmartFolders().find((item) => item.idStr === idStr);
  if (!folder || name === '' || name === folder.name) return true;
  const reply = await renameSmartFolder(idStr, name);
  if (isSuccess(reply)) await reloadSmartFolders();
  return true;
}

/** Stores the chosen icon, or none (`coverType` -1). */
export async function storeSmartFolderIcon(idStr: string, icon: IconRecord | null) {
  const reply = await setSmartFolderIcon(idStr, icon ?? { coverType: -1, coverContent: '' });
  if (isSuccess(reply)) await reloadSmartFolders();
}
