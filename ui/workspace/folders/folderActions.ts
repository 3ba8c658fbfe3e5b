import {
  createFolder as requestCreate,
  deleteFolder as requestDelete,
  deleteFolderKeepCards,
  getFolderBookmarks,
  isSuccess,
  moveFolders,
  updateFolder,
} from '../../client';
import { reloadArchiveCounts } from '../../model/cacheRules';
import type { FolderNode } from '../../model/conversions';
import {
  applyFolderMove,
  flattenFolders,
  isTemporaryFolder,
  type FolderMove,
} from '../../model/folderTree';
import {
  currentFolders,
  reloadArchivedFolders,
  reloadFolders,
  reloadLibraryCounts,
  setFolderList,
} from '../../model/libraryData';
import { Folder } from '../../model/libraryStores';
import { BookmarkList } from '../../model/listStores';
import type { IconRecord } from '../../model/wire';
import { tn } from '../../presentation/i18n/translate';
import { removeToast, showToast } from '../../presentation/toast/toast';
import { openManyLinks } from '../cardList/cardActions';

/* What the folder section does to folders: each action sends its request and refreshes. */

const t = (key: string, values?: Record<string, unknown>) => tn('collection', key, values);
const folders = () => currentFolders().folderList;

/** Folder names are limited to this many characters in every input. */
export const folderMaxLength = 30;

/** Fetches what a folder change can alter: the counts and the folder lists. */
export async function refreshFolders(): Promise<void> {
  await Promise.all([
    reloadLibraryCounts(),
    reloadFolders(),
    reloadArchivedFolders(),
    reloadArchiveCounts(),
  ]);
}

/** Inserts the temporary folder (the one being named) under `parentId`, or at the top level. */
export function createNestFolderTemp(parentId: string | null): string {
  const groupId = `new${crypto.randomUUID()}`;
  const rest = folders().filter((folder) => !isTemporaryFolder(folder.groupId));
  const temp: FolderNode = {
    groupId,
    groupName: '',
    parentGroupId: parentId,
    index: 999999,
    size: 0,
    archiving: false,
    childNodes: [],
    parentNodes: [],
  };
  setFolderList(flattenFolders([...rest, temp]));
  if (parentId) Folder.getState().expand([parentId]);
  return groupId;
}

export function clearNestFolderTemp(): void {
  const list = folders();
  if (list.some((folder) => isTemporaryFolder(folder.groupId))) {
    setFolderList(flattenFolders(list.filter((folder) => !isTemporaryFolder(folder.groupId))));
  }
}

/** Creates a top-level folder; the new folder's id, or undefined when it failed. */
export async function createFolder(groupName: string): Promise<string | undefined> {
  const reply = await requestCreate(groupName.trim());
  if (!isSuccess(reply)) return undefined;
  await refreshFolders();
  return reply.data.data?.groupId;
}

/**
 * Commits a typed name: a temporary folder is created, an existing one renamed. True when
 * editing can end; false keeps the input open for another try.
 */
export async function renameFolder(groupId: string, typed: string): Promise<boolean> {
  const name = typed.trim();
  const folder = folders().find((item) => item.groupId === groupId);
  if (!folder) return true;
  if (name === '' || name === folder.groupName) {
    clearNestFolderTemp();
    return true;
  }
  if (isTemporaryFolder(groupId)) {
    const reply = await requestCreate(name, folder.parentGroupId ?? undefined);
    clearNestFolderTemp();
    if (!isSuccess(reply)) return false;
    await refreshFolders();
    return true;
  }
  const renamed = (groupName: string) =>
    setFolderList(
      folders().map((item) => (item.groupId === groupId ? { ...item, groupName } : item)),
    );
  renamed(name);
  const reply = await updateFolder({ groupId, groupName: name });
  if (!isSuccess(reply)) {
    renamed(folder.groupName);
    return false;
  }
  // The cards of the open folder show its name.
  BookmarkList.setState((state) => ({
    dataSource: state.dataSource.map((card) =>
      card.groupId === groupId ? { ...card, groupName: name } : card,
    ),
  }));
  return true;
}

/** Previews an icon on the folder's row while the picker is open; null drops the preview. */
export function previewFolderIcon(groupId: string, icon: IconRecord | null): void {
  setFolderList(
    folders().map((folder) =>
      folder.groupId === groupId ? { ...folder, vantuTempIcon: icon ?? undefined } : folder,
    ),
  );
}

/** Stores the previewed icon, or the default glyph when there is no preview. */
export async function commitFolderIcon(groupId: string): Promise<boolean> {
  const folder = folders().find((item) => item.groupId === groupId);
  if (!folder) return false;
  const icon = folder.vantuTempIcon ?? { coverType: -1 as const, coverContent: '' };
  previewFolderIcon(groupId, null);
  const reply = await updateFolder({ groupId, ...icon });
  if (!isSuccess(reply)) return false;
  await reloadFolders();
  return true;
}

/** Sends a move, showing it at once; a failure puts the tree back. */
export async function sortFolderList(move: FolderMove): Promise<boolean> {
  const before = folders();
  setFolderList(applyFolderMove(before, move));
  const reply = await moveFolders(move.toGroups, move.fromGroups);
  if (!isSuccess(reply)) {
    setFolderList(before);
    showToast('error', t('wjjczsb文件夹操作失败'), { duration: 1 });
    return false;
  }
  await reloadFolders();
  // The folder that took the moved one opens, so the result is in view.
  const parent = move.toGroups[0]?.parentGroupId;
  if (parent) Folder.getState().expand([parent]);
  return true;
}

export type FolderRemoval = 'archive' | 'delete' | 'deleteOnly';

/** Archives or deletes a folder; the result toast shows either way. */
export async function removeFolder(groupId: string, how: FolderRemoval): Promise<boolean> {
  const reply =
    how === 'archive'
      ? await updateFolder({ groupId, archiving: true })
      : how === 'delete'
        ? await requestDelete(groupId)
        : await deleteFolderKeepCards(groupId);
  if (!isSuccess(reply)) {
    showToast('error', tn('card', 'czsbqshzs操作失败请稍后再试'), { duration: 1 });
    return false;
  }
  showToast('success', tn('card', how === 'archive' ? 'ygd已归档' : 'ysc已删除'), {
    duration: 1,
  });
  // The folder's cards moved (archive, inbox or recycle bin): the list on screen may show them.
  BookmarkList.getState().setForceReload(true);
  await refreshFolders();
  return true;
}

/** Opens every card of a folder outside, with the many-links rules. */
export async function openAllInFolder(groupId: string): Promise<void> {
  const key = `open-folder-${groupId}`;
  showToast('loading', t('zzdk正在打开'), { key });
  const reply = await getFolderBookmarks(groupId);
  const cards = isSuccess(reply) ? (reply.data.data ?? []) : [];
  if (cards.length === 0) {
    showToast('error', t('mykdkdwz没有可打开的网站'), { key, duration: 1 });
    return;
  }
  removeToast(key);
  openManyLinks(cards, 'links');
}
