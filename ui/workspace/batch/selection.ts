import { Bookmark } from '../../model/bookmarkStore';
import { ArchiveList, BookmarkList } from '../../model/listStores';
import type { Card } from '../../model/wire';
import { tn } from '../../presentation/i18n/translate';
import { showToast } from '../../presentation/toast/toast';

/** The selection fields of the card list's store. */
export interface Selection {
  batchMode: boolean;
  batchBookmarks: Card[];
  batchAll: boolean;
}

const idOf = (card: Card) => card.userSearchEngineID;

/**
 * One card's checkbox: an unselected card joins (and turns batch mode on), a selected one leaves
 * and select-all no longer holds.
 */
export function toggled(selection: Selection, card: Card): Selection {
  const chosen = selection.batchBookmarks;
  if (chosen.some((item) => idOf(item) === idOf(card))) {
    return {
      batchMode: selection.batchMode,
      batchBookmarks: chosen.filter((item) => idOf(item) !== idOf(card)),
      batchAll: false,
    };
  }
  return { batchMode: true, batchBookmarks: [...chosen, card], batchAll: selection.batchAll };
}

/** The select-all checkbox: ticked, every loaded card and every later page; unticked, nothing. */
export function allTicked(selection: Selection, on: boolean, loaded: readonly Card[]): Selection {
  return on
    ? { batchMode: true, batchBookmarks: [...loaded], batchAll: true }
    : { batchMode: selection.batchMode, batchBookmarks: [], batchAll: false };
}

/** A page arrived: with select-all on, the whole loaded list is the selection. */
export function pageArrived(selection: Selection, loaded: readonly Card[]): Selection {
  return selection.batchMode && selection.batchAll
    ? { ...selection, batchBookmarks: [...loaded] }
    : selection;
}

/** Leaving the list or "Exit Batch Edit". */
export const exited: Selection = { batchMode: false, batchBookmarks: [], batchAll: false };

/** Whether a click on a card toggles it instead of opening it. */
export const clickSelects = (batchMode: boolean, event: { ctrlKey: boolean; metaKey: boolean }) =>
  batchMode || event.ctrlKey || event.metaKey;

const selectionOf = (): Selection => {
  const { batchMode, batchBookmarks, batchAll } = Bookmark.getState();
  return { batchMode, batchBookmarks, batchAll };
};

export function toggleCard(card: Card): void {
  Bookmark.setState(toggled(selectionOf(), card));
}

/** The list the selection is made on: the archive list on archive views. */
export const selectedList = (archived: boolean) => (archived ? ArchiveList : BookmarkList);

/**
 * Ticks or unticks select-all on the current list; when more cards exist than are loaded, a
 * toast says the rest join as the list scrolls.
 */
export function tickAll(on: boolean, archived: boolean): void {
  const { dataSource, totalCount } = selectedList(archived).getState();
  Bookmark.setState(allTicked(selectionOf(), on, dataSource));
  if (on && dataSource.length < totalCount) {
    const text = tn('card', 'yxzgkp已选择个卡片', { count: dataSource.length });
    showToast('info', text.replace('<br></br>', '\n'), { duration: 3 });
  }
}

export function exitBatch(): void {
  Bookmark.setState(exited);
}
