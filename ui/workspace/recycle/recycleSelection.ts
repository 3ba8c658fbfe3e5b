import { create } from 'zustand';
import type { Card } from '../../model/wire';

/** The recycle bin's own selection; batch mode is on while it is not empty. */
export interface RecycleSelection {
  selectedBookmarks: Card[];
  selectAllEnabled: boolean;
}

const idOf = (card: Card) => card.userSearchEngineID;
const none: RecycleSelection = { selectedBookmarks: [], selectAllEnabled: false };

export function toggledInBin(selection: RecycleSelection, card: Card): RecycleSelection {
  const chosen = selection.selectedBookmarks;
  return chosen.some((item) => idOf(item) === idOf(card))
    ? {
        selectedBookmarks: chosen.filter((item) => idOf(item) !== idOf(card)),
        selectAllEnabled: false,
      }
    : { ...selection, selectedBookmarks: [...chosen, card] };
}

/**
 * The select-all checkbox: everything selected already ends batch mode; otherwise every loaded
 * card is selected and later pages join.
 */
export function allToggledInBin(
  selection: RecycleSelection,
  loaded: readonly Card[],
  total: number,
): RecycleSelection {
  const everything =
    selection.selectedBookmarks.length > 0 &&
    selection.selectedBookmarks.length >= Math.max(loaded.length, total);
  return everything ? none : { selectedBookmarks: [...loaded], selectAllEnabled: true };
}

/** Pages that arrive while select-all is on join the selection. */
export const pagesArrivedInBin = (selection: RecycleSelection, loaded: readonly Card[]) =>
  selection.selectAllEnabled ? { ...selection, selectedBookmarks: [...loaded] } : selection;

export const recycleSelection = create<RecycleSelection>()(() => none);

export const clearRecycleSelection = () => recycleSelection.setState(none);
