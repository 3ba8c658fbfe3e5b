import { environment } from '../../client';
import { MarkType } from '../../model/enums';
import type { Mark } from '../../model/wire';

/* Pure rules of the mark lists: grid layout, link texts, filter choices and export names. */

/** Width of one grid card. */
export const GRID_CARD_WIDTH = 335;

/** Columns of the highlights grid for a container width (at least one). */
export const gridColumns = (width: number) => Math.max(1, Math.floor(width / GRID_CARD_WIDTH));

/** The colour choices (label keys in "card"). */
export const COLOR_CHOICES = [
  { colorType: 1, color: '#FFD845', label: 'hs黄色' },
  { colorType: 2, color: '#A1EB7D', label: 'ls绿色' },
  { colorType: 3, color: '#A3C8FF', label: 'ls蓝色' },
  { colorType: 4, color: '#FFADC4', label: 'fs粉色' },
  { colorType: 5, color: '#CDB5FF', label: 'zs紫色' },
] as const;

/** The type filter choices of the mark lists (label keys in "card"); "All" is no choice. */
export const MARK_TYPE_CHOICES = [
  { value: -2, label: 'wz文章' },
  { value: -3, label: 'wy网页' },
  { value: 1, label: 'pd片段' },
  { value: 3, label: 'tp图片' },
  { value: 4, label: 'yp音频' },
  { value: 5, label: 'sp视频' },
  { value: 6, label: 'wj文件' },
] as const;

export const colorOf = (colorType: number) =>
  COLOR_CHOICES.find((choice) => choice.colorType === colorType)?.color ?? COLOR_CHOICES[0].color;

/** The card a mark belongs to. */
export const cardIdOf = (mark: Mark) =>
  mark.searchEngine?.userSearchEngineID ?? mark.userSearchEngineID ?? mark.engineID ?? '';

/** The mark's address on the web application. */
export const markLink = (mark: Pick<Mark, 'markID'>) =>
  `${environment.webAppURL}/highlight?id=${encodeURIComponent(mark.markID)}`;

/** A mark's label in a Markdown link: its text cut to 50 characters, or "image". */
export function markLinkLabel(mark: Pick<Mark, 'text' | 'type'>): string {
  if (mark.type === MarkType.Image) return 'image';
  const chars = [...(mark.text ?? '')];
  return chars.length > 50 ? `${chars.slice(0, 50).join('')}...` : chars.join('');
}

export type MarkLinkForm = 'vantu-link' | 'vantu-markdown-link';

/** The copied text of marks' links, one a line. */
export function markLinksText(marks: readonly Mark[], form: MarkLinkForm): string {
  return marks
    .map((mark) =>
      form === 'vantu-link' ? markLink(mark) : `[${markLinkLabel(mark)}](${markLink(mark)})`,
    )
    .join('\n');
}

/**
 * A multiple choice with an "All" entry: picking a specific item clears "All", picking "All"
 * clears the items. "All" is kept as the empty list.
 */
export function chooseFilterItem(chosen: readonly number[], item: number | 'all'): number[] {
  if (item === 'all') return [];
  return chosen.includes(item) ? chosen.filter((value) => value !== item) : [...chosen, item];
}

const cut = (text: string, length: number) => [...text].slice(0, length).join('');

/**
 * The file name of exported marks: one mark is named after its text (or its type's name),
 * several after the page's heading.
 */
export function markExportName(
  marks: readonly Pick<Mark, 'text'>[],
  heading: string,
  extension: string,
  typeName: string,
): string {
  if (marks.length === 1) {
    return `Annotation-${cut(marks[0].text?.trim() || typeName, 20)}${extension}`;
  }
  return `Batch Export-Annotation-${cut(heading, 20)}${extension}`;
}

/** Height of the reader's header, which covers the top of its scroller. */
const HEADER_HEIGHT = 66;

/** Plain text of marks: each mark's text, a line break and its note, joined by line breaks. */
export function marksPlainText(
  marks: readonly { text?: string; noteText?: string | null }[],
): string {
  return marks.map((mark) => `${mark.text ?? ''}\n${mark.noteText ?? ''}`).join('\n');
}

/** Where the reader scrolls to show a mark at `p` in a container `h` high. */
export function markScrollTop(p: number, h: number): number {
  return p < (h + HEADER_HEIGHT) / 2 ? p - 206 : p - (h + HEADER_HEIGHT) / 2;
}

/** Height of a grid row; the last row is taller, leaving room below the end. */
export const GRID_ROW_HEIGHT = 190;
export const GRID_LAST_ROW_HEIGHT = 280;

/**
 * The grid rows to draw for a scroll position, with two rows to spare on each side, and the
 * empty space above and below them.
 */
export function visibleRows(
  rowCount: number,
  scrollTop: number,
  viewHeight: number,
): { first: number; last: number; above: number; below: number } {
  if (rowCount === 0) return { first: 0, last: -1, above: 0, below: 0 };
  const first = Math.max(0, Math.floor(scrollTop / GRID_ROW_HEIGHT) - 2);
  const last = Math.min(rowCount - 1, Math.ceil((scrollTop + viewHeight) / GRID_ROW_HEIGHT) + 2);
  const height = (rowCount - 1) * GRID_ROW_HEIGHT + GRID_LAST_ROW_HEIGHT;
  const drawn =
    (last - first + 1) * GRID_ROW_HEIGHT +
    (last === rowCount - 1 ? GRID_LAST_ROW_HEIGHT - GRID_ROW_HEIGHT : 0);
  const above = first * GRID_ROW_HEIGHT;
  return { first, last, above, below: height - above - drawn };
}
