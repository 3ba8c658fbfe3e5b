import { create } from 'zustand';
import type { BatchOutcome } from '../../model/batchChunks';
import { Bookmark } from '../../model/bookmarkStore';
import { currentFolders } from '../../model/libraryData';
import type { Card } from '../../model/wire';
import { tn } from '../../presentation/i18n/translate';
import { removeToast, showToast } from '../../presentation/toast/toast';
import { visibleListRoute } from '../cardList/dragCard';

/* The batch menu's operations over the selection, with progress for big selections. */

const t = (key: string, values?: Record<string, unknown>) => tn('card', key, values);

/** The batch toolbar's dialogs; each is its own flag. */
export const batchDialogs = create<{
  archiving: boolean;
  deleting: boolean;
  /** The folder picker: moving, or restoring archived cards. */
  picker: 'move' | 'restore' | null;
}>()(() => ({ archiving: false, deleting: false, picker: null }));

const selectedIds = () => Bookmark.getState().batchBookmarks.map((card) => card.userSearchEngineID);

/** Runs a batch with a progress toast while more than one chunk is needed. */
async function withProgress(
  run: (onProgress: (done: number, total: number) => void) => Promise<BatchOutcome>,
): Promise<BatchOutcome> {
  const key = `batch-${Date.now()}`;
  const outcome = await run((done, total) => {
    if (done < total) showToast('loading', t('zzcl正在处理', { done, total }), { key });
  });
  removeToast(key);
  if (outcome.failure && outcome.doneIds.length > 0) {
    showToast(
      'warning',
      t('bfwc部分完成', { done: outcome.doneIds.length, total: outcome.total }),
      { duration: 3 },
    );
  }
  return outcome;
}

const succeeded = (outcome: BatchOutcome) => !outcome.failure;

/** Stars every unstarred selected card, or unstars all when all are starred. */
export async function batchStar(): Promise<void> {
  const cards = Bookmark.getState().batchBookmarks;
  const starTarget = !cards.every((card) => card.starTarget);
  const changing = cards.filter((card) => card.starTarget !== starTarget);
  const route = visibleListRoute();
  await withProgress((onProgress) =>
    Bookmark.getState().batchStar({
      cardIds: changing.map((card) => card.userSearchEngineID),
      starTarget,
      route,
      onProgress,
    }),
  );
}

/** The archive confirmation's answer: true closes the dialog. */
export async function confirmBatchArchive(): Promise<boolean> {
  const route = visibleListRoute();
  const outcome = await withProgress((onProgress) =>
    Bookmark.getState().batchArchive({
      cardIds: selectedIds(),
      archiving: true,
      route,
      onProgress,
    }),
  );
  if (succeeded(outcome)) showToast('success', t('ygd已归档'), { duration: 1 });
  return succeeded(outcome);
}

/** The delete confirmation's answer: true closes the dialog. */
export async function confirmBatchDelete(): Promise<boolean> {
  const route = visibleListRoute();
  const outcome = await withProgress((onProgress) =>
    Bookmark.getState().batchDelete({ cardIds: selectedIds(), route, onProgress }),
  );
  if (succeeded(outcome)) showToast('success', t('ysc已删除'), { duration: 1 });
  return succeeded(outcome);
}

/** The chosen folder's name; the inbox (or a folder not found) is "Uncategorized". */
function folderName(groupId: string): string {
  const { inbox, folderList } = currentFolders();
  const folder = folderList.find((item) => item.groupId === groupId);
  return groupId !== inbox?.groupId && folder ? folder.groupName : t('wfl未分类');
}

/** A folder chosen in the move or restore picker; true closes the picker. */
export async function moveSelectionTo(groupId: string, restore: boolean): Promise<boolean> {
  const route = visibleListRoute();
  const groupName = folderName(groupId);
  const outcome = await withProgress((onProgress) =>
    Bookmark.getState().batchMove({
      cardIds: selectedIds(),
      groupId,
      groupName,
      restore,
      route,
      onProgress,
    }),
  );
  if (!succeeded(outcome)) return false;
  showToast(
    'success',
    restore ? t('yhfd已恢复到', { folder: groupName }) : tn('collection', 'ydcg移动成功'),
    { duration: 1 },
  );
  return true;
}

/** Whether the batch menu's star shows filled: every selected card is starred. */
export const allStarred = (cards: readonly Card[]) =>
  cards.length > 0 && cards.every((card) => card.starTarget);
