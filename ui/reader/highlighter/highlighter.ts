import SparkMD5 from 'spark-md5';
import {
  IGNORE_CLASS,
  countedTextNodes,
  positionOf,
  resolvePosition,
  type Position,
} from './positions';

/* The highlighter of one article root: marks drawn as spans, positions that survive reloads. */

export interface MarkPlace {
  markId: string;
  colorType: number;
  sourceType: number;
  matchText: string;
  matchIndex: number;
  startParentTagName?: string;
  startParentIndex?: number;
  startTextOffset?: number;
  endParentTagName?: string;
  endParentIndex?: number;
  endTextOffset?: number;
}

/** White space runs as one blank, ends trimmed: how mark texts are compared. */
export const collapse = (text: string) => text.replace(/\s+/g, ' ').trim();

/** The pieces of text nodes a range covers, split out of their nodes; blank pieces left out. */
function coveredPieces(root: Element, range: Range): Text[] {
  const pieces: { node: Text; start: number; end: number }[] = [];
  for (const node of countedTextNodes(root)) {
    if (!range.intersectsNode(node)) continue;
    const start = node === range.startContainer ? range.startOffset : 0;
    const end = node === range.endContainer ? range.endOffset : node.length;
    if (end > start) pieces.push({ node, start, end });
  }
  return pieces
    .map(({ node, start, end }) => {
      if (end < node.length) node.splitText(end);
      return start > 0 ? node.splitText(start) : node;
    })
    .filter((piece) => piece.data.trim() !== '');
}

/** The text a range covers, in the article's text nodes, collapsed. */
function rangeText(root: Element, range: Range): string {
  let text = '';
  for (const node of countedTextNodes(root)) {
    if (!range.intersectsNode(node)) continue;
    const start = node === range.startContainer ? range.startOffset : 0;
    const end = node === range.endContainer ? range.endOffset : node.length;
    text += node.data.slice(start, end);
  }
  return collapse(text);
}

/** The article's text with each collapsed character's node and offset, for text search. */
function textMap(root: Element) {
  let text = '';
  const places: { node: Text; offset: number }[] = [];
  let lastBlank = true;
  for (const node of countedTextNodes(root)) {
    for (let i = 0; i < node.length; i += 1) {
      const blank = /\s/.test(node.data[i]);
      if (blank && lastBlank) continue;
      text += blank ? ' ' : node.data[i];
      places.push({ node, offset: i });
      lastBlank = blank;
    }
  }
  return { text, places };
}

/** How many times `matchText` starts in the article before `range` does. */
function matchIndexOf(root: Element, range: Range, matchText: string): number {
  const { text, places } = textMap(root);
  let count = 0;
  for (let at = text.indexOf(matchText); at !== -1; at = text.indexOf(matchText, at + 1)) {
    const { node, offset } = places[at];
    if (range.comparePoint(node, offset) >= 0) break;
    count += 1;
  }
  return count;
}

/** The range of the `matchIndex`-th occurrence of `matchText`, or null. */
function findText(root: Element, matchText: string, matchIndex: number): Range | null {
  if (!matchText) return null;
  const { text, places } = textMap(root);
  let at = text.indexOf(matchText);
  for (let i = 0; i < matchIndex && at !== -1; i += 1) at = text.indexOf(matchText, at + 1);
  if (at === -1) return null;
  const first = places[at];
  const last = places[at + matchText.length - 1];
  const range = root.ownerDocument.createRange();
  range.setStart(first.node, first.offset);
  range.setEnd(last.node, last.offset + 1);
  return range;
}

const positionFields = (prefix: 'start' | 'end', position: Position) => ({
  [`${prefix}ParentTagName`]: position.tagName,
  [`${prefix}ParentIndex`]: position.parentIndex,
  [`${prefix}TextOffset`]: position.textOffset,
});

/** Gives every article picture (not inline data) its lasting id and index among them. */
export function identifyImages(root: Element): void {
  let index = 0;
  root.querySelectorAll('img').forEach((image) => {
    const source =
      image.getAttribute('data-vantu-image-src') ??
      image.getAttribute('data-vantu-archive-src') ??
      image.getAttribute('src') ??
      '';
    if (source.startsWith('data:image')) return;
    if (!image.hasAttribute('data-vantu-image-id')) {
      image.setAttribute('data-vantu-image-id', SparkMD5.hash(source));
      image.setAttribute('data-vantu-image-index', String(index));
      image.setAttribute('data-vantu-image-load', 'false');
    }
    index += 1;
  });
}

const NOTE_DOTS = 3;

/** One article root's marks, drawn and taken away. */
export function createVantuHighlighter(options: { container: Element }) {
  const root = options.container;
  identifyImages(root);

  const wrap = (range: Range, place: Pick<MarkPlace, 'markId' | 'colorType' | 'sourceType'>) => {
    const pieces = coveredPieces(root, range);
    for (const piece of pieces) {
      const span = root.ownerDocument.createElement('span');
      span.setAttribute('data-mark-id', place.markId);
      span.setAttribute('data-mark-type', 'text');
      span.setAttribute('data-mark-source-type', String(place.sourceType));
      span.setAttribute('data-mark-color-type', String(place.colorType));
      span.setAttribute('data-mark-visibility', 'visible');
      piece.replaceWith(span);
      span.append(piece);
    }
    return pieces.length > 0;
  };

  /** Marks a range; the record to store, or null when it covers no text. */
  const markRange = (
    range: Range,
    mark: Pick<MarkPlace, 'markId' | 'colorType' | 'sourceType'>,
  ): MarkPlace | null => {
    const matchText = rangeText(root, range);
    if (!matchText) return null;
    // Positions and the match index are taken before the DOM changes.
    const start = positionOf(root, range.startContainer, range.startOffset);
    const end = positionOf(root, range.endContainer, range.endOffset);
    const matchIndex = matchIndexOf(root, range, matchText);
    if (!wrap(range, mark)) return null;
    return {
      ...mark,
      matchText,
      matchIndex,
      ...positionFields('start', start),
      ...positionFields('end', end),
    } as MarkPlace;
  };

  /** The range a stored mark covers now: by position when its text still matches, else by text. */
  const rangeOf = (mark: MarkPlace): Range | null => {
    if (mark.startParentTagName && mark.endParentTagName) {
      const start = resolvePosition(root, {
        tagName: mark.startParentTagName,
        parentIndex: mark.startParentIndex ?? -1,
        textOffset: mark.startTextOffset ?? 0,
      });
      const end = resolvePosition(root, {
        tagName: mark.endParentTagName,
        parentIndex: mark.endParentIndex ?? -1,
        textOffset: mark.endTextOffset ?? 0,
      });
      if (start && end) {
        const range = root.ownerDocument.createRange();
        range.setStart(start.node, start.offset);
        range.setEnd(end.node, end.offset);
        // The article changed under the mark: never draw it over other words.
        if (!range.collapsed && rangeText(root, range) === mark.matchText) return range;
      }
    }
    return findText(root, mark.matchText, mark.matchIndex);
  };

  /** Draws a stored mark; false when its text is no longer in the article. */
  const restoreMark = (mark: MarkPlace): boolean => {
    if (getMarkNodes(mark.markId).length > 0) return true;
    const range = rangeOf(mark);
    return range ? wrap(range, mark) : false;
  };

  const getMarkNodes = (markId: string) =>
    [...root.querySelectorAll<HTMLElement>('span[data-mark-id]')].filter(
      (span) => span.getAttribute('data-mark-id') === markId,
    );

  /** Takes a mark's spans (and note icons) out, leaving the text as it was. */
  const removeMark = (markId: string) => {
    const parents = new Set<Node>();
    for (const span of getMarkNodes(markId)) {
      span.querySelectorAll(`.${IGNORE_CLASS}`).forEach((icon) => icon.remove());
      const parent = span.parentNode;
      if (!parent) continue;
      parents.add(parent);
      span.replaceWith(...span.childNodes);
    }
    parents.forEach((parent) => parent.normalize());
  };

  /** Puts the note icon at the end of the mark's last span. */
  const addNoteIcon = (markId: string) => {
    const last = getMarkNodes(markId).at(-1);
    if (!last || last.querySelector(`.markNote`)) return;
    const icon = root.ownerDocument.createElement('span');
    icon.className = `markNote ${IGNORE_CLASS}`;
    icon.setAttribute('data-note-mark-id', markId);
    for (let i = 0; i < NOTE_DOTS; i += 1) {
      const dot = root.ownerDocument.createElement('span');
      dot.className = `markNoteDot ${IGNORE_CLASS}`;
      icon.append(dot);
    }
    last.append(icon);
  };

  const removeNoteIcon = (markId: string) =>
    getMarkNodes(markId).forEach((span) =>
      span.querySelectorAll('.markNote').forEach((icon) => icon.remove()),
    );

  /** Changes a drawn mark's colour or source on all its spans. */
  const updateMark = (markId: string, fields: { colorType?: number; sourceType?: number }) => {
    for (const span of getMarkNodes(markId)) {
      if (fields.colorType !== undefined)
        span.setAttribute('data-mark-color-type', String(fields.colorType));
      if (fields.sourceType !== undefined)
        span.setAttribute('data-mark-source-type', String(fields.sourceType));
    }
  };

  const setVisibility = (visibility: 'visible' | 'hidden') =>
    root
      .querySelectorAll('span[data-mark-id]')
      .forEach((span) => span.setAttribute('data-mark-visibility', visibility));

  /** Marks a picture by its id: one span around it. */
  const markImage = (
    imageId: string,
    mark: Pick<MarkPlace, 'markId' | 'colorType' | 'sourceType'>,
  ) => {
    const image = [...root.querySelectorAll('img')].find(
      (candidate) => candidate.getAttribute('data-vantu-image-id') === imageId,
    );
    if (!image || image.closest('span[data-mark-id]')) return false;
    const span = root.ownerDocument.createElement('span');
    span.setAttribute('data-mark-id', mark.markId);
    span.setAttribute('data-mark-type', 'image');
    span.setAttribute('data-mark-source-type', String(mark.sourceType));
    span.setAttribute('data-mark-color-type', String(mark.colorType));
    span.setAttribute('data-mark-visibility', 'visible');
    image.replaceWith(span);
    span.append(image);
    return true;
  };

  return {
    markRange,
    markImage,
    restoreMark,
    removeMark,
    getMarkNodes,
    updateMark,
    showAllMarks: () => setVisibility('visible'),
    hideAllMarks: () => setVisibility('hidden'),
    _addMarkNoteIcon: addNoteIcon,
    _removeMarkNoteIcon: removeNoteIcon,
  };
}
