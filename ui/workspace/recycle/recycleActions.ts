import {
  cleanBookmarks,
  cleanRecycleBin,
  isSuccess,
  recoverBookmark,
  recoverBookmarks,
  VisitBookmark,
} from '../../client';
import { reloadRecycleBin } from '../../model/cacheRules';
import { opensInReader } from '../../model/conversions';
import type { Card } from '../../model/wire';
import { tn } from '../../presentation/i18n/translate';
import { showToast } from '../../presentation/toast/toast';
import { openOutside } from '../cardList/cardActions';
import { clearRecycleSelection } from './recycleSelection';

/* Restoring and deleting for good from the recycle bin; every change reloads the bin's queries. */

const t = (key: string, values?: Record<string, unknown>) => tn('card', key, values);

/** "View Now": the reader when the card has content, else its link. */
function viewNow(card: Card, openReader: (card: Card) => void): void {
  if (opensInReader(card)) openReader(card);
  else void VisitBookmark(card.userSearchEngineID).then(() => openOutside(card.targetURL));
}

/** Restores cards to the inbox; one restored card offers "View Now". */
export async function restoreToInbox(
  cards: readonly Card[],
  openReader: (card: Card) => void,
): Promise<boolean> {
  const reply =
    cards.length === 1
      ? await recoverBookmark(cards[0].userSearchEngineID)
      : await recoverBookmarks(cards.map((card) => card.userSearchEngineID));
  clearRecycleSelection();
  if (!isSuccess(reply)) return false;
  await reloadRecycleBin();
  const [only] = cards;
  showToast('success', t('yhfdwfl已恢复到未分类'), {
    duration: cards.length === 1 ? 3 : 1,
    ...(cards.length === 1
      ? { action: { label: t('ljck立即查看'), onAction: () => viewNow(only, openReader) } }
      : {}),
  });
  return true;
}

/** Deletes cards for good; true when they went. */
export async function deleteForGood(cards: readonly Card[]): Promise<boolean> {
  const reply = await cleanBookmarks(cards.map((card) => card.userSearchEngineID));
  if (!isSuccess(reply)) return false;
  clearRecycleSelection();
  await reloadRecycleBin();
  return true;
}

export async function emptyBin(): Promise<boolean> {
  const reply = await cleanRecycleBin();
  if (!isSuccess(reply)) return false;
  clearRecycleSelection();
  await reloadRecycleBin();
  return true;
}
