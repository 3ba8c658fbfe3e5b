import { create } from 'zustand';
import { runCustomAction, type CustomAction } from '../client/customActions';
import { isCustomActionNoticeSeen } from '../model/keys';
import { tn } from '../presentation/i18n/translate';
import { removeToast, showToast } from '../presentation/toast/toast';
import { openOutside } from '../workspace/cardList/cardActions';

/** Whether the one-time "first action" notice is up. */
export const firstRunNotice = create<{ open: boolean }>()(() => ({ open: false }));

/** Placeholders the service fills in an action's address. */
export const PLACEHOLDERS = [
  '[card_title]',
  '[card_des]',
  '[web_url]',
  '[vantu_url]',
  '[content_html]',
  '[content_markdown]',
  '[snapshot_html]',
  '[cover_url]',
  '[annote_markdown]',
];

/** Runs an action address on a card: the service fills it, the system opens it. */
export async function runAction(url: string, cardId: string): Promise<boolean> {
  const key = `custom-action-${cardId}`;
  showToast('loading', tn('card', 'zxdzz执行动作中'), { key });
  const address = await runCustomAction(url, cardId).catch(() => undefined);
  removeToast(key);
  if (!address) return false;
  openOutside(address);
  if (!isCustomActionNoticeSeen()) firstRunNotice.setState({ open: true });
  return true;
}

export const runStored = (action: CustomAction, cardId: string) => runAction(action.url, cardId);

/** Text inserted into an input's value at its caret; returns the new value and caret. */
export function insertAt(value: string, start: number, end: number, text: string) {
  return { value: value.slice(0, start) + text + value.slice(end), caret: start + text.length };
}
