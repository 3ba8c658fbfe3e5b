import { environment } from '../client';
import { isLinkOnly } from '../model/cardRules';
import { hasSnapshot } from '../model/conversions';
import type { Card } from '../model/wire';
import type { CopyForm, ExportForm } from '../workspace/cardDialogs';

/* What copying and exporting cards decide before anything is sent or saved. */

/** The copied link forms, one line per card. */
export type LinkForm = 'text' | 'markdown' | 'vantu' | 'vantu_markdown';
/** Content the service renders for the clipboard or a file. */
export type ContentKind = 'text' | 'markdown' | 'html' | 'html_snapshot';
export type ExportKind = ContentKind | 'pdf';

/** The menus' copy forms as what they copy: links made here, or content made by the service. */
export function copyRequest(
  form: CopyForm,
): { links: LinkForm; content?: never } | { content: ContentKind; links?: never } {
  switch (form) {
    case 'url':
      return { links: 'text' };
    case 'markdown-link':
      return { links: 'markdown' };
    case 'vantu-link':
      return { links: 'vantu' };
    case 'vantu-markdown-link':
      return { links: 'vantu_markdown' };
    case 'snapshot-html':
      return { content: 'html_snapshot' };
    default:
      return { content: form };
  }
}

/** The menus' export forms as export kinds. */
export const exportKind = (form: ExportForm): ExportKind =>
  form === 'txt' ? 'text' : form === 'snapshot-html' ? 'html_snapshot' : form;

const vantuLink = (card: Card, webBase: string) =>
  `${webBase}/card?id=${encodeURIComponent(card.userSearchEngineID)}`;

/**
 * The text of a link form: the cards' own addresses (cards without one are left out) or their
 * reader addresses on the web application (every card), one line each.
 */
export function linkText(
  cards: readonly Card[],
  form: LinkForm,
  webBase: string = environment.webAppURL,
): string {
  const linked = cards.filter((card) => card.targetURL);
  switch (form) {
    case 'text':
      return linked.map((card) => card.targetURL).join('\n');
    case 'markdown':
      return linked.map((card) => `[${card.title ?? ''}](${card.targetURL})`).join('\n');
    case 'vantu':
      return cards.map((card) => vantuLink(card, webBase)).join('\n');
    case 'vantu_markdown':
      return cards.map((card) => `[${card.title ?? ''}](${vantuLink(card, webBase)})`).join('\n');
  }
}

/** The wire `type` and `snap` of a content kind. */
export function contentWire(kind: ContentKind): { type: 'text' | 'md' | 'html'; snap: boolean };
export function contentWire(kind: ExportKind): {
  type: 'text' | 'md' | 'html' | 'pdf';
  snap: boolean;
};
export function contentWire(kind: ExportKind) {
  switch (kind) {
    case 'markdown':
      return { type: 'md', snap: false };
    case 'html_snapshot':
      return { type: 'html', snap: true };
    default:
      return { type: kind, snap: false };
  }
}

/** The cards a kind can take: those with a snapshot for a snapshot, else those with content. */
export const exportable = (cards: readonly Card[], kind: ExportKind) =>
  cards.filter((card) => (kind === 'html_snapshot' ? hasSnapshot(card) : !isLinkOnly(card)));

const EXTENSION: Record<ExportKind, string> = {
  text: '.txt',
  markdown: '.md',
  html: '.html',
  html_snapshot: '.html',
  pdf: '.pdf',
};

const oneLine = (text: string) => text.replace(/[\r\n]+/g, '');

/** A title cut to 20 characters (without its line breaks), "..." marking the cut. */
export function shortTitle(title: string | undefined): string {
  const chars = [...oneLine(title ?? '')];
  return chars.length > 20 ? `${chars.slice(0, 20).join('')}...` : chars.join('');
}

/**
 * The saved file's name: one card's short title with its kind's extension; several cards are one
 * zip named after the kind and the list they were chosen on.
 */
export function exportFileName(
  cards: readonly Pick<Card, 'title'>[],
  kind: ExportKind,
  listLabel: string,
): string {
  if (cards.length === 1) return shortTitle(cards[0].title) + EXTENSION[kind];
  const what = kind === 'html_snapshot' ? 'Snapshot' : 'Article';
  return `Batch Export${what}-${oneLine(listLabel)}.zip`;
}

/**
 * The name of the list a selection was made on, read from the select-all box's label: the
 * folder the breadcrumb stands on, or the label's whole text.
 */
export function listLabelOf(label: Element | null): string {
  if (!label) return '';
  const current =
    label.querySelector('[aria-current="page"]') ??
    [...label.querySelectorAll('nav a')].at(-1) ??
    label;
  return oneLine(current.textContent ?? '').trim();
}

/** A reply that is a JSON envelope instead of the file: the service refused the export. */
export async function isFailureReply(bytes: Blob): Promise<boolean> {
  // Files (zip, PDF, HTML, text) never start with "{"; only then is the whole reply read.
  const start = (await bytes.slice(0, 64).text()).trimStart();
  if (!start.startsWith('{')) return false;
  try {
    const parsed: unknown = JSON.parse(await bytes.text());
    return typeof parsed === 'object' && parsed !== null;
  } catch {
    return false;
  }
}
