/** The search box takes at most this many characters. */
export const SEARCH_MAX_LENGTH = 50;

/** "#" at the start (but not "##") turns the box into tag mode. */
export const isTagMode = (text: string) => text.startsWith('#') && !text.startsWith('##');

/**
 * The box's text after the user changed `before` into `typed`: deleting is always taken; text
 * beyond the limit is not; a "#" typed right after a term gets a space before it, and one typed
 * after several spaces keeps only one of them.
 */
export function nextBoxText(before: string, typed: string): string {
  if (typed.length < before.length) return typed;
  if (typed.length > SEARCH_MAX_LENGTH) return before;
  if (typed === `${before}#` && before !== '' && isTagMode(before)) {
    const trimmed = before.replace(/ +$/, '');
    if (trimmed !== before && before.length - trimmed.length === 1) return typed;
    if (trimmed !== '' && !trimmed.endsWith('#')) return `${trimmed} #`;
  }
  return typed;
}

/** The tag paths of a tag-mode text and the term being typed (after the last "#"). */
export function tagTerms(text: string): { paths: string[]; term: string } {
  const parts = text.split('#').slice(1);
  const term = parts.pop() ?? '';
  return { paths: parts.map((part) => part.trim()).filter(Boolean), term };
}

/** Every path of a tag-mode text, the one being typed included. */
export const typedPaths = (text: string) => {
  const { paths, term } = tagTerms(text);
  return term.trim() ? [...paths, term.trim()] : paths;
};

/** Puts a chosen tag's path in place of the term being typed. */
export function chooseTagPath(text: string, path: string): string {
  if (text.endsWith('#')) return `${text}${path}`;
  return `${text.slice(0, text.lastIndexOf('#') + 1)}${path}`;
}

/** The box text that shows a tag filter route's paths ("a+b" → "#a #b"). */
export const tagFilterText = (q: string) =>
  q
    .split('+')
    .filter(Boolean)
    .map((path) => `#${path}`)
    .join(' ');

/** A list entry of the panel: a smart folder (3), folder (4) or tag (5). */
export interface ListEntry {
  type: 3 | 4 | 5;
  id: string;
  name: string;
}

/** Lists whose name holds the text (case ignored), earliest and densest match first; the 8 best. */
export function relatedLists<T extends { name: string }>(entries: readonly T[], text: string): T[] {
  const needle = text.toLowerCase();
  if (!needle) return [];
  return entries
    .map((entry) => ({ entry, at: entry.name.toLowerCase().indexOf(needle) }))
    .filter(({ at }) => at >= 0)
    .map(({ entry, at }) => ({ entry, rank: at / entry.name.length }))
    .sort((a, b) => a.rank - b.rank)
    .slice(0, 8)
    .map(({ entry }) => entry);
}

/** Where a tag search opens: the area it was started from, as the tag filter's `navi`. */
export function tagFilterArea(pathname: string, navi: string | null): string {
  if (pathname.startsWith('/tagfilter')) return navi || 'collection';
  if (pathname.startsWith('/tag')) return 'tag';
  if (pathname.startsWith('/highlights')) return 'annotation';
  if (pathname.startsWith('/archive')) return 'archive';
  return 'collection';
}

/** The route a list entry opens. */
export const listEntryRoute = (entry: ListEntry) =>
  `/${entry.type === 3 ? 'smartfolder' : entry.type === 4 ? 'folder' : 'tag'}?id=${encodeURIComponent(entry.id)}`;
