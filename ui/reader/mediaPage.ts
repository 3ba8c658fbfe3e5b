import { getFileUrl } from '../client';
import { BookmarkType } from '../model/enums';
import type { Card } from '../model/wire';
import { resourceFileName } from './articleMedia';

const escape = (text: string) => text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

/** The address a card's stored resource is read from (stored keys or full addresses). */
export const resourceAddress = (card: Pick<Card, 'resourceURL'>) =>
  /^[a-z][a-z0-9+.-]*:/i.test(card.resourceURL)
    ? card.resourceURL
    : getFileUrl({ key: card.resourceURL, isResource: true });

/**
 * The page of a media or file card saved without parsed content: the media itself, or the
 * file block with its download button, in the article's class names.
 */
export function mediaPage(card: Card, text: (key: string) => string): string {
  const src = escape(resourceAddress(card));
  const title = escape(card.title || resourceFileName(card.resourceURL));
  const media =
    card.type === BookmarkType.Image
      ? `<img src="${src}" alt="${title}">`
      : card.type === BookmarkType.Audio
        ? `<audio controls src="${src}"></audio>`
        : card.type === BookmarkType.Video
          ? `<video controls src="${src}"></video>`
          : '';
  const file =
    `<div class="reader-file"><div class="reader-file-title">${title}</div>` +
    `<div class="reader-file-desc">${escape(text('bqwfyl抱歉无法预览请下载'))}</div>` +
    `<button type="button" class="reader-file-btn-download">${escape(text('xz下载'))}</button></div>`;
  return `<h1 class="reader-title">${title}</h1>${media ? `<div class="reader-media">${media}</div>` : ''}${file}`;
}
