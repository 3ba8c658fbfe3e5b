import { IMPORT_FILE_LIMIT } from '../../client';

/* What the import page decides about a chosen file before anything is sent. */

/** Files of this size and more are refused at once. */
export const IMPORT_SIZE_LIMIT = 104_857_600;

/** What the file chooser offers: bookmark HTML, and lists of links as CSV, JSON or Markdown. */
export const IMPORT_ACCEPT = 'text/html,.html,.htm,.csv,.json,.md,.markdown';

export const isTooLarge = (size: number) => size >= IMPORT_SIZE_LIMIT;

/** Up to 10 MiB travels in the import form; a larger file goes to storage first. */
export const sendsInForm = (size: number) => size <= IMPORT_FILE_LIMIT;

/** The name a larger file is stored under: the bookmark file's, with the chosen file's kind. */
export function storedImportName(fileName: string): string {
  const extension = /\.(csv|json|md|markdown)$/i.exec(fileName)?.[1].toLowerCase();
  return `importFile.${extension ?? 'html'}`;
}

const WEB_ADDRESS = /https?:\/\/[^\s"'<>()[\]{},]+/gi;

/**
 * How many links a file holds: anchors with an address in bookmark HTML; the distinct web
 * addresses in a CSV, JSON or Markdown list.
 */
export function countImportLinks(fileName: string, text: string): number {
  if (/\.(csv|json|md|markdown)$/i.test(fileName)) {
    return new Set(text.match(WEB_ADDRESS) ?? []).size;
  }
  const page = new DOMParser().parseFromString(text, 'text/html');
  return page.querySelectorAll('a[href]').length;
}
