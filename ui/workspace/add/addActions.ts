import { create } from 'zustand';
import { isSuccess, type NewBookmark } from '../../client';
import { Bookmark } from '../../model/bookmarkStore';
import { currentPath } from '../../model/cardPatch';
import { routePath } from '../../model/listQuery';
import { BookmarkList } from '../../model/listStores';
import type { Card } from '../../model/wire';
import { tn } from '../../presentation/i18n/translate';
import { removeToast, showToast } from '../../presentation/toast/toast';

/** Which add dialog is open. */
export const addDialogs = create<{ modal: 'AddLink' | 'AddNote' | null }>()(() => ({
  modal: null,
}));

export const openAddDialog = (modal: 'AddLink' | 'AddNote') => addDialogs.setState({ modal });
export const closeAddDialog = () => addDialogs.setState({ modal: null });

/** The folder a new card goes into: the open folder, on a folder route. */
export function routeFolderId(): string | undefined {
  if (!routePath(currentPath()).startsWith('/folder')) return undefined;
  return new URLSearchParams(window.location.search).get('id') ?? undefined;
}

/** How often, and how long, a card still being read by the service is asked for again. */
const PROCESSING_POLL_MS = 1500;
const PROCESSING_GIVE_UP_MS = 120_000;

const inList = (id: string) =>
  BookmarkList.getState().dataSource.find((card) => card.userSearchEngineID === id);

/**
 * A saved link shows "Processing..." until the service has read the page; its card is read
 * again until it is finished, and then replaces the placeholder in the list.
 */
export function followProcessing(card: Card): void {
  const id = card.userSearchEngineID;
  const until = Date.now() + PROCESSING_GIVE_UP_MS;
  const check = async () => {
    if (!inList(id) || Date.now() > until) return;
    await BookmarkList.getState().updateBookmark({ userSearchEngineID: id });
    if (inList(id)?.finished === false) setTimeout(() => void check(), PROCESSING_POLL_MS);
  };
  setTimeout(() => void check(), PROCESSING_POLL_MS);
}

const SAVED_TOAST = 'card-saved';

/** "Saved" with an "Edit" button that opens the new card's edit dialog. */
function showSaved(card: Card | undefined): void {
  showToast('success', tn('card', 'ybc已保存'), {
    key: SAVED_TOAST,
    ...(card
      ? {
          action: {
            label: tn('card', 'bj编辑'),
            onAction: () => {
              removeToast(SAVED_TOAST);
              Bookmark.getState().onEdit(card);
            },
          },
        }
      : {}),
  });
}

/** Saves a new card into the open folder and reports the outcome; true when it was saved. */
export async function saveNewCard(payload: NewBookmark): Promise<boolean> {
  const groupId = routeFolderId();
  const reply = await Bookmark.getState().create({
    payload: { ...payload, ...(groupId ? { groupId } : {}) },
  });
  if (!isSuccess(reply)) {
    showToast('error', tn('card', 'bcsbqsh保存失败请稍后'), { key: SAVED_TOAST, duration: 1 });
    return false;
  }
  const card = reply.data.data as Card | undefined;
  showSaved(card);
  if (card?.finished === false) followProcessing(card);
  return true;
}
