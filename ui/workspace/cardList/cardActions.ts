import { create } from 'zustand';
import { VisitBookmark, VisitBookmarkByBatch, environment, isSuccess } from '../../client';
import { reloadArchiveCounts } from '../../model/cacheRules';
import { manyLinksCandidates, manyLinksStep } from '../../model/cardRules';
import { Bookmark } from '../../model/bookmarkStore';
import type { ListRoute } from '../../model/cardPatch';
import { confirmBatchVisitNotice, isBatchVisitNoticeConfirmed } from '../../model/keys';
import { readSetting, writeSetting } from '../../model/settings';
import type { Card } from '../../model/wire';
import { tn } from '../../presentation/i18n/translate';
import { showToast } from '../../presentation/toast/toast';
import { desktopBridge } from '../../shell/desktopBridge';

/* What one card, or a handful of cards, can do from the list: open, star, archive, delete. */

const t = (key: string, values?: Record<string, unknown>) => tn('card', key, values);
const done = (text: string) => showToast('success', text, { duration: 1 });
const failed = () => showToast('error', t('czsbqshzs操作失败请稍后再试'), { duration: 1 });

/** What the store actions need to patch the list a card came from. */
const changeArgs = (card: Card, route: ListRoute) => ({
  dataSource: card,
  location: { pathname: route.pathname },
  queryParams: route.query,
});

/**
 * Opens an address outside the window: through the desktop host when there is one, else a
 * new browser tab; a refused tab shows a warning.
 */
export function openOutside(url: string): void {
  if (window.__VANTU_HOST__) {
    void desktopBridge.open(url).catch((error: unknown) => console.error('open failed', error));
    return;
  }
  if (!window.open(url, '_blank', 'noopener')) {
    showToast('warning', t('nfwdljbzc您访问的链接不支持'), { duration: 1 });
  }
}

/** The reader of a card on the web app, opened in a browser tab. */
export const readerTabAddress = (card: Card) =>
  `${environment.webAppURL}/card?id=${encodeURIComponent(card.userSearchEngineID)}&internal=1`;

/** Records the visit first, then opens the card's address (when it has one). */
export async function openLink(card: Card): Promise<void> {
  await VisitBookmark(card.userSearchEngineID);
  if (card.targetURL) openOutside(card.targetURL);
}

export async function toggleStar(card: Card, route: ListRoute): Promise<void> {
  const starTarget = !card.starTarget;
  const reply = await Bookmark.getState().update({
    payload: { userSearchEngineID: card.userSearchEngineID, starTarget },
    ...changeArgs(card, route),
  });
  if (isSuccess(reply)) done(t(starTarget ? 'xb星标' : 'qxxb取消星标'));
}

export async function archiveCard(card: Card, route: ListRoute): Promise<void> {
  const reply = await Bookmark.getState().update({
    payload: { userSearchEngineID: card.userSearchEngineID, archiving: true },
    ...changeArgs(card, route),
  });
  if (!isSuccess(reply)) return;
  done(t('ygd已归档'));
  void reloadArchiveCounts();
}

/** Deletes one card; true when it went. */
export async function deleteCard(card: Card, route: ListRoute): Promise<boolean> {
  const reply = await Bookmark.getState().delete({
    payload: card.userSearchEngineID,
    ...changeArgs(card, route),
  });
  if (!isSuccess(reply)) {
    failed();
    return false;
  }
  done(t('ysc已删除'));
  return true;
}

// ── Dialogs of the list, each its own flag ────────────────────────────────────

interface ListDialogs {
  /** The card the delete confirmation asks about. */
  deleting: { card: Card; route: ListRoute } | null;
  /** The pop-up notice before opening many tabs. */
  notice: boolean;
  /** Many tabs waiting for confirmation. */
  many: { cards: Card[]; form: 'links' | 'reader' } | null;
}

export const listDialogs = create<ListDialogs>()(() => ({
  deleting: null,
  notice: false,
  many: null,
}));

/** Delete from the menu: at once when muted, else after the confirmation. */
export function askToDelete(card: Card, route: ListRoute): void {
  if (readSetting('vantu_mute_single_deletion_notification')) void deleteCard(card, route);
  else listDialogs.setState({ deleting: { card, route } });
}

/** The confirmation's answer; with "Don't ask again." ticked the choice is stored first. */
export async function confirmDelete(muteFromNowOn: boolean): Promise<boolean> {
  const target = listDialogs.getState().deleting;
  if (!target) return true;
  if (muteFromNowOn) writeSetting('vantu_mute_single_deletion_notification', true);
  const gone = await deleteCard(target.card, target.route);
  if (gone) listDialogs.setState({ deleting: null });
  return gone;
}

/** Opens the candidates outside and records them all in one visit request. */
export function openMany(cards: readonly Card[], form: 'links' | 'reader'): void {
  cards.forEach((card) => openOutside(form === 'links' ? card.targetURL : readerTabAddress(card)));
  void VisitBookmarkByBatch(cards.map((card) => card.userSearchEngineID));
}

/**
 * Opens many links or reader tabs: the pop-up notice until acknowledged, then at once for 20
 * or fewer, after a confirmation for more.
 */
export function openManyLinks(cards: readonly Card[], form: 'links' | 'reader'): void {
  const candidates = manyLinksCandidates(cards, form);
  switch (manyLinksStep(isBatchVisitNoticeConfirmed(), candidates.length)) {
    case 'notice':
      listDialogs.setState({ notice: true });
      return;
    case 'nothing':
      return;
    case 'confirm':
      listDialogs.setState({ many: { cards: candidates, form } });
      return;
    case 'open':
      openMany(candidates, form);
  }
}

export function acknowledgeNotice(): void {
  confirmBatchVisitNotice();
  listDialogs.setState({ notice: false });
}
