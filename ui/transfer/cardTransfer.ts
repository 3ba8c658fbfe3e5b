import {
  ExportBookmarkContentFile,
  ExportBookmarkContentText,
  getFileUrl,
  isSuccess,
} from '../client';
import type { Card } from '../model/wire';
import { toClipboard, toClipboardWhenReady } from '../presentation/clipboard';
import { tn } from '../presentation/i18n/translate';
import { removeToast, showToast } from '../presentation/toast/toast';
import { resourceFileName } from '../reader/articleMedia';
import { downloadAs, saveBlob } from '../reader/saveFile';
import {
  contentWire,
  exportable,
  exportFileName,
  isFailureReply,
  linkText,
  type ContentKind,
  type ExportKind,
  type LinkForm,
} from './transferRules';

/* Copying cards to the clipboard and saving them as files. */

const card = (key: string) => tn('card', key);
const transfer = (key: string) => tn('settings/import-export', key);

let toastCounter = 0;
const freshToastKey = () => `id-${++toastCounter}`;

/** Puts the cards' links in one of the four forms on the clipboard. */
export async function copyCardLinks(cards: readonly Card[], form: LinkForm): Promise<void> {
  const copied = await toClipboard(linkText(cards, form));
  showToast(copied ? 'success' : 'error', card(copied ? 'yfz已复制' : 'fzsb复制失败'), {
    duration: 1,
  });
}

/** Asks the service for the cards' content as text and puts it on the clipboard. */
export async function copyCardContent(cards: readonly Card[], kind: ContentKind): Promise<void> {
  const key = freshToastKey();
  showToast('loading', card('zzfz正在复制'), { key, duration: 0 });
  const text = ExportBookmarkContentText({
    engineIds: cards.map((one) => one.userSearchEngineID),
    ...contentWire(kind),
  }).then((reply) => {
    if (!isSuccess(reply) || typeof reply.data.data !== 'string') {
      throw new Error('The service gave no text to copy');
    }
    return reply.data.data;
  });
  const copied = await toClipboardWhenReady(text);
  showToast(copied ? 'success' : 'error', card(copied ? 'yfz已复制' : 'fzsb复制失败'), {
    key,
    duration: 1,
  });
}

/** Thrown when the service refused an export; the caller opens the export-error dialog. */
export class ExportRefused extends Error {}

/**
 * Saves the cards' content as a file: one card as its own file, several as one zip named after
 * `listLabel` (the list they were chosen on). Throws when the service refused; nothing is saved.
 */
export async function exportCardContent(
  cards: readonly Card[],
  kind: ExportKind,
  listLabel = '',
): Promise<void> {
  const name = exportFileName(cards, kind, listLabel);
  const key = freshToastKey();
  showToast('loading', transfer('zzdc正在导出'), { key, duration: 0 });
  try {
    const reply = await ExportBookmarkContentFile({
      engineIds: exportable(cards, kind).map((one) => one.userSearchEngineID),
      ...contentWire(kind),
      compressed: cards.length > 1,
    });
    if (await isFailureReply(reply.data)) {
      throw new ExportRefused('The service refused the export');
    }
    saveBlob(reply.data, name);
  } catch (error) {
    removeToast(key);
    throw error;
  }
  showToast('success', transfer('ydc已导出'), { key, duration: 1 });
}

/** Saves a card's stored file under the last segment of its key; false when that failed. */
export function downloadResource(key: string): Promise<boolean> {
  const name = resourceFileName(key);
  const address = /^[a-z][a-z0-9+.-]*:/i.test(key)
    ? key
    : getFileUrl({ key, isResource: true, attname: name });
  return downloadAs(address, name);
}
