import {
  ExportBookmarkContentFile,
  ExportBookmarkContentText,
  environment,
  isSuccess,
} from '../client';
import type { Card } from '../model/wire';
import { tn } from '../presentation/i18n/translate';
import { showToast } from '../presentation/toast/toast';
import type { CopyForm, ExportForm } from '../workspace/cardDialogs';
import { saveBlob } from './saveFile';
import { toClipboard } from '../presentation/clipboard';

/* Copying a card's links and content, and exporting it as a file. */

const t = (key: string) => tn('card', key);

/** The card's reader address on the web application. */
export const vantuLink = (card: Card) =>
  `${environment.webAppURL}/card?id=${encodeURIComponent(card.userSearchEngineID)}`;

/** The text of a link form; undefined for the content forms, which the service makes. */
export function linkText(cards: readonly Card[], form: CopyForm): string | undefined {
  switch (form) {
    case 'url':
      return cards.map((card) => card.targetURL).join('\n');
    case 'markdown-link':
      return cards.map((card) => `[${card.title}](${card.targetURL})`).join('\n');
    case 'vantu-link':
      return cards.map(vantuLink).join('\n');
    case 'vantu-markdown-link':
      return cards.map((card) => `[${card.title}](${vantuLink(card)})`).join('\n');
    default:
      return undefined;
  }
}

const CONTENT_TYPE = {
  text: 'text',
  markdown: 'md',
  html: 'html',
  'snapshot-html': 'html',
} as const;

/** Copies one form of a card; content forms go through the service's export first. */
export const copyCard = (card: Card, form: CopyForm) => copyCards([card], form);

/** Copies one form of several cards at once (batch mode), one after another in the text. */
export async function copyCards(cards: readonly Card[], form: CopyForm): Promise<void> {
  const link = linkText(cards, form);
  if (link !== undefined) {
    if (await toClipboard(link)) showToast('success', t('yfz已复制'), { duration: 1 });
    return;
  }
  const type = CONTENT_TYPE[form as keyof typeof CONTENT_TYPE];
  const key = `copy-${cards[0]?.userSearchEngineID ?? ''}`;
  showToast('loading', t('zzfz正在复制'), { key });
  const reply = await ExportBookmarkContentText({
    engineIds: cards.map((card) => card.userSearchEngineID),
    type,
    snap: form === 'snapshot-html',
  }).catch(() => undefined);
  const text = reply && isSuccess(reply) ? reply.data.data : undefined;
  const copied = typeof text === 'string' && (await toClipboard(text));
  showToast(copied ? 'success' : 'error', t(copied ? 'yfz已复制' : 'fzsb复制失败'), {
    key,
    duration: 1,
  });
}

/** The export file's name: the title cut to 20 characters, then the extension. */
export function exportFileName(title: string, extension: string): string {
  const chars = [...title];
  const base = chars.length > 20 ? `${chars.slice(0, 20).join('')}...` : title;
  return `${base}${extension}`;
}

const EXPORT = {
  txt: { type: 'text', extension: '.txt' },
  markdown: { type: 'md', extension: '.md' },
  html: { type: 'html', extension: '.html' },
  pdf: { type: 'pdf', extension: '.pdf' },
  'snapshot-html': { type: 'html', extension: '.html' },
} as const;

/**
 * Exports cards to a file (one card: named after its title; several: one zip of them); false
 * when the service refused (the caller reports it).
 */
export const exportCard = (card: Card, form: ExportForm) => exportCards([card], form);

export async function exportCards(cards: readonly Card[], form: ExportForm): Promise<boolean> {
  const { type, extension } = EXPORT[form];
  const several = cards.length > 1;
  try {
    const reply = await ExportBookmarkContentFile({
      engineIds: cards.map((card) => card.userSearchEngineID),
      type,
      snap: form === 'snapshot-html',
      compressed: several,
    });
    const blob = reply.data;
    // A JSON envelope in place of the file is the service saying no.
    if (!(blob instanceof Blob) || blob.type.includes('json')) return false;
    saveBlob(
      blob,
      several ? `Vantu-${cards.length}.zip` : exportFileName(cards[0].title, extension),
    );
    return true;
  } catch (error) {
    console.error('export failed', error);
    return false;
  }
}
