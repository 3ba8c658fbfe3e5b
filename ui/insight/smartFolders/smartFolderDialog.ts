import { create } from 'zustand';
import {
  getRecommendedSmartFolders,
  isCancelled,
  isSuccess,
  previewSmartFolder,
  type SmartFolderForm,
} from '../../client';
import type { Card, IconRecord, KeywordCondition, SmartFolder } from '../../model/records';
import {
  emptyValues,
  formFromValues,
  valuesFromRecord,
  type SmartFolderValues,
} from './smartFolderForm';

/** Quiet time after the last change before the preview is asked for. */
export const PREVIEW_DELAY_MS = 100;

interface DialogFields {
  active: boolean;
  /** "1" the form, "2" the recommendations. */
  activeTab: '1' | '2';
  pageKey: 'home' | 'preview';
  pageAction: 'push' | 'pop';
  submitting: boolean;
  /** The smart folder being edited; absent when creating. */
  dataSource?: SmartFolder;
  values: SmartFolderValues;
  /** The icon previewed while the picker is open. */
  tempIcon?: IconRecord | null;
  prefetching: boolean;
  /** The form of the last preview, for its further pages. */
  prefetchParams?: SmartFolderForm;
  previewTotalCounts?: number;
  previewBookmarks: Card[];
  loadingMore: boolean;
  advancedList?: SmartFolder[];
}

const closed = (): DialogFields => ({
  active: false,
  activeTab: '1',
  pageKey: 'home',
  pageAction: 'push',
  submitting: false,
  values: emptyValues(),
  prefetching: false,
  previewBookmarks: [],
  loadingMore: false,
});

/** The create and edit dialog of smart folders (one for both). */
export const SmartFolderDialogStore = create<DialogFields>()(() => closed());

const get = () => SmartFolderDialogStore.getState();
const set = (fields: Partial<DialogFields>) => SmartFolderDialogStore.setState(fields);

let timer: ReturnType<typeof setTimeout> | undefined;
// Replies to older previews are dropped even when the service answers them after a newer one.
let generation = 0;

async function runPreview(): Promise<void> {
  const mine = ++generation;
  const form = formFromValues(get().values, false);
  set({ prefetching: true, prefetchParams: form });
  let total = 0;
  let cards: Card[] = [];
  try {
    const reply = await previewSmartFolder(form);
    if (isSuccess(reply)) {
      total = reply.data.totalCounts ?? 0;
      cards = reply.data.data ?? [];
    }
  } catch (error) {
    if (isCancelled(error) || mine !== generation) return;
  }
  if (mine !== generation || !get().active) return;
  set({ prefetching: false, previewTotalCounts: total, previewBookmarks: cards });
}

/** Asks for the preview once the form has been still for a moment; earlier triggers are dropped. */
export function schedulePreview(): void {
  clearTimeout(timer);
  timer = setTimeout(() => void runPreview(), PREVIEW_DELAY_MS);
}

/** The preview's next page, after the last card loaded; stops once every match is loaded. */
export async function loadMorePreview(): Promise<void> {
  const { prefetchParams, previewBookmarks, previewTotalCounts, loadingMore } = get();
  const last = previewBookmarks[previewBookmarks.length - 1];
  if (!prefetchParams || !last || loadingMore) return;
  if (previewBookmarks.length >= (previewTotalCounts ?? 0)) return;
  const mine = generation;
  set({ loadingMore: true });
  try {
    const reply = await previewSmartFolder(prefetchParams, last.userSearchEngineID);
    if (mine === generation && isSuccess(reply)) {
      set({ previewBookmarks: [...get().previewBookmarks, ...(reply.data.data ?? [])] });
    }
  } catch {
    // A failed further page leaves what was loaded; scrolling asks again.
  } finally {
    set({ loadingMore: false });
  }
}

/** Changes form fields; any change but the name's asks for a new preview. */
export function changeValues(patch: Partial<SmartFolderValues>): void {
  set({ values: { ...get().values, ...patch } });
  if (Object.keys(patch).some((key) => key !== 'name' && key !== 'icon')) schedulePreview();
}

export function changeKeyword(index: number, patch: Partial<KeywordCondition>): void {
  const keywords = get().values.keywords.map((row, i) =>
    i === index ? { ...row, ...patch } : row,
  );
  changeValues({ keywords });
}

/** Opens the dialog to create; a prefill may name it and give keywords. */
export function openCreate(prefill?: { name?: string; keywords?: KeywordCondition[] }): void {
  clearTimeout(timer);
  set({ ...closed(), active: true, values: { ...emptyValues(), ...prefill } });
  schedulePreview();
}

/** Opens the dialog on a smart folder's values. */
export function openEdit(record: SmartFolder): void {
  clearTimeout(timer);
  set({ ...closed(), active: true, dataSource: record, values: valuesFromRecord(record) });
  schedulePreview();
}

/** Closes the dialog and resets every field. */
export function clearDialog(): void {
  clearTimeout(timer);
  generation += 1;
  set(closed());
}

/** Copies a recommendation into the form, its icon included, and returns to the form. */
export function applyRecommendation(recommendation: SmartFolder): void {
  set({ activeTab: '1', tempIcon: undefined });
  changeValues(valuesFromRecord(recommendation));
}

/** The recommended smart folders, fetched once per dialog. */
export async function loadRecommendations(): Promise<void> {
  if (get().advancedList) return;
  set({ advancedList: [] });
  const reply = await getRecommendedSmartFolders();
  if (get().active) set({ advancedList: isSuccess(reply) ? (reply.data.data ?? []) : [] });
}
