import SparkMD5 from 'spark-md5';
import {
  IGNORE_CLASS,
  countedTextNodes,
  elementIndex,
  positionOf,
  resolvePosition,
  type Position,
} from './positions';

/* The highlighter of one article root: marks drawn as spans, positions that survive reloads. */

/** Where a mark lies in the article and how it is drawn: the highlighter's record of it. */
export interface MarkPlace {
  markId: string;
  /** 0 text, 1 image. */
  type?: number;
  colorType: number;
  sourceType: number;
  /** The text as the page shows it; empty for images. */
  text?: string;
  matchText?: string;
  matchIndex?: number;
  startParentTagName?: string;
  startParentIndex?: number;
  startTextOffset?: number;
  endParentTagName?: string;
  endParentIndex?: number;
  endTextOffset?: number;
  noteText?: string | null;
  url?: string;
  ratio?: number;
  seq?: number;
  createTime?: string;
}

/** How a stored mark may arrive: the service names its id `markID`. */
export type StoredMark = Omit<MarkPlace, 'markId'> & { markId?: string; markID?: string };

export interface DrawOptions {
  markId?: string;
  colorType?: number;
  sourceType?: number;
  visibility?: 'visible' | 'hidden';
}

const MARK_ID_ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_';

/** A client id for a mark the service has not stored yet: 21 random characters. */
export function newClientMarkId(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(21));
  return [...bytes].map((byte) => MARK_ID_ALPHABET[byte & 63]).join('');
}

/** Ids the service gives have 19 characters; anything else is still the reader's own. */
export const isStoredMarkId = (id: string) => id.length === 19;

/** White space runs as one blank, ends trimmed: how mark texts are compared. */
export const collapse = (text: string) => text.replace(/\s+/g, ' ').trim();

/** Text without any white space: block breaks render differently than the nodes hold them. */
const squash = (text: string) => text.replace(/\s+/g, '');

/** The part of each text node a range covers; only the range's own subtree is walked. */
function coveredParts(root: Element, range: Range) {
  const parts: { node: Text; start: number; end: number }[] = [];
  const common = range.commonAncestorContainer;
  const scope = common instanceof Element ? common : common.parentElement;
  if (!scope || !root.contains(scope)) return parts;
  for (const node of countedTextNodes(scope, root)) {
    if (!range.intersectsNode(node)) continue;
    const start = node === range.startContainer ? range.startOffset : 0;
    const end = node === range.endContainer ? range.endOffset : node.length;
    if (end > start) parts.push({ node, start, end });
  }
  return parts;
}

/** The pieces of text nodes a range covers, split out of their nodes; blank pieces left out. */
function coveredPieces(root: Element, range: Range): Text[] {
  return coveredParts(root, range)
    .map(({ node, start, end }) => {
      if (end < node.length) node.splitText(end);
      return start > 0 ? node.splitText(start) : node;
    })
    .filter((piece) => piece.data.trim() !== '');
}

/** The text a range covers, in the article's text nodes, collapsed. */
function rangeText(root: Element, range: Range): string {
  return collapse(
    coveredParts(root, range)
      .map(({ node, start, end }) => node.data.slice(start, end))
      .join(''),
  );
}

const BLOCK = 'p, li, td, th, pre, blockquote, h1, h2, h3, h4, h5, h6, dt, dd, figcaption, div';

/** The text as the page shows it: a line break where the range passes from one block to another. */
function renderedText(root: Element, range: Range): string {
  let text = '';
  let lastBlock: Element | null = null;
  for (const { node, start, end } of coveredParts(root, range)) {
    const block = node.parentElement?.closest(BLOCK) ?? root;
    if (text && block !== lastBlock && !text.endsWith('\n')) text += '\n';
    text += node.data.slice(start, end).replace(/\s+/g, ' ');
    lastBlock = block;
  }
  return text.replace(/ *\n */g, '\n').trim();
}

/** The article's text without white space, with each character's node and offset. */
function textMap(root: Element) {
  let text = '';
  const places: { node: Text; offset: number }[] = [];
  for (const node of countedTextNodes(root)) {
    for (let i = 0; i < node.length; i += 1) {
      if (/\s/.test(node.data[i])) continue;
      text += node.data[i];
      places.push({ node, offset: i });
    }
  }
  return { text, places };
}

/** How many times the mark's text starts in the article before `range` does. */
function matchIndexOf(root: Element, range: Range, matchText: string): number {
  const { text, places } = textMap(root);
  const wanted = squash(matchText);
  let count = 0;
  for (let at = text.indexOf(wanted); at !== -1; at = text.indexOf(wanted, at + 1)) {
    const { node, offset } = places[at];
    if (range.comparePoint(node, offset) >= 0) break;
    count += 1;
  }
  return count;
}

/** The range of the `matchIndex`-th occurrence of `matchText`, or null. */
function findText(root: Element, matchText: string, matchIndex: number): Range | null {
  const wanted = squash(matchText);
  if (!wanted) return null;
  const { text, places } = textMap(root);
  let at = text.indexOf(wanted);
  for (let i = 0; i < matchIndex && at !== -1; i += 1) at = text.indexOf(wanted, at + 1);
  if (at === -1) return null;
  const first = places[at];
  const last = places[at + wanted.length - 1];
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
const PULSE_MS = 1000;

/** The colour every highlighter of the window gives new marks. */
let currentColorType = 1;

/** A mark's spans; compared by value, so no id has to be escaped into a selector. */
const spansOf = (root: ParentNode, markId: string) =>
  [...root.querySelectorAll<HTMLElement>('span[data-mark-id]')].filter(
    (span) => span.getAttribute('data-mark-id') === markId,
  );

/** Scrolls a mark into the middle of the view and flashes it once. */
export function pulseMark(root: ParentNode, markId: string): void {
  const spans = spansOf(root, markId);
  spans[0]?.scrollIntoView({ behavior: 'smooth', block: 'center' });
  spans.forEach((span) => {
    span.classList.add('reader-mark-pulse');
    setTimeout(() => span.classList.remove('reader-mark-pulse'), PULSE_MS);
  });
}

interface Placed {
  first?: Element;
  box?: DOMRect;
}

/** Visual order: the first span's box by top, bottom, left, right; then document order. */
function compareBoxes(a: Placed, b: Placed): number {
  if (!a.first || !b.first || !a.box || !b.box) return a.first ? -1 : b.first ? 1 : 0;
  const delta =
    a.box.top - b.box.top ||
    a.box.bottom - b.box.bottom ||
    a.box.left - b.box.left ||
    a.box.right - b.box.right;
  if (delta) return delta;
  return a.first.compareDocumentPosition(b.first) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1;
}

const idOf = (mark: StoredMark) => mark.markId ?? mark.markID ?? '';

/** One article root's marks, drawn and taken away, with their records in visual order. */
export function createVantuHighlighter(options: { container: Element }) {
  const root = options.container;
  const doc = root.ownerDocument;
  identifyImages(root);
  const drawn = new Map<string, MarkPlace>();
  const invalid = new Map<string, MarkPlace>();
  const imageMarks = new Map<string, string>();
  let lastRange: Range | null = null;

  // The last non-empty selection in the article, for marking after the selection was lost.
  const onSelection = () => {
    const selection = doc.getSelection();
    if (!selection || selection.rangeCount === 0 || selection.isCollapsed) return;
    const range = selection.getRangeAt(0);
    if (root.contains(range.commonAncestorContainer)) lastRange = range.cloneRange();
  };
  doc.addEventListener('selectionchange', onSelection);

  const getMarkNodes = (markId: string) => spansOf(root, markId);

  const spanFor = (place: MarkPlace, kind: 'text' | 'image', visibility: string) => {
    const span = doc.createElement('span');
    span.setAttribute('data-mark-id', place.markId);
    span.setAttribute('data-mark-type', kind);
    span.setAttribute('data-mark-source-type', String(place.sourceType));
    // A mark without a colour is drawn as yellow; its record keeps 0.
    span.setAttribute('data-mark-color-type', String(place.colorType || 1));
    span.setAttribute('data-mark-visibility', visibility);
    return span;
  };

  const wrap = (range: Range, place: MarkPlace, visibility = 'visible') => {
    const pieces = coveredPieces(root, range);
    for (const piece of pieces) {
      const span = spanFor(place, 'text', visibility);
      piece.replaceWith(span);
      span.append(piece);
    }
    return pieces.length > 0;
  };

  // While stored marks are drawn in a batch, they are put in order once at the end, and the
  // elements positions count are listed once.
  let batching = false;
  let elements = elementIndex(root);

  /** Numbers the marks in visual order, reading one box per mark. */
  const sortMarks = () => {
    const firsts = new Map<string, Element>();
    root.querySelectorAll('span[data-mark-id]').forEach((span) => {
      const id = span.getAttribute('data-mark-id') ?? '';
      if (!firsts.has(id)) firsts.set(id, span);
    });
    const order = [...drawn.values()]
      .map((mark) => {
        const first = firsts.get(mark.markId);
        return { mark, first, box: first?.getBoundingClientRect() };
      })
      .sort(compareBoxes);
    order.forEach(({ mark }, seq) => (mark.seq = seq));
  };

  const remember = (mark: MarkPlace) => {
    invalid.delete(mark.markId);
    drawn.set(mark.markId, mark);
    if (!batching) sortMarks();
    return mark;
  };

  const placeOf = (options: DrawOptions): MarkPlace => ({
    markId: options.markId ?? newClientMarkId(),
    colorType: options.colorType ?? currentColorType,
    sourceType: options.sourceType ?? 0,
  });

  /** Marks a range; the new record, or null when it covers no text. */
  const markRange = (
    range: Range,
    options: DrawOptions & { ignoreMatchIndex?: boolean } = {},
  ): MarkPlace | null => {
    const matchText = rangeText(root, range);
    if (!matchText) return null;
    const text = renderedText(root, range);
    // Positions and the match index are taken before the DOM changes.
    const start = positionOf(root, range.startContainer, range.startOffset);
    const end = positionOf(root, range.endContainer, range.endOffset);
    const matchIndex = options.ignoreMatchIndex ? 0 : matchIndexOf(root, range, matchText);
    const place = placeOf(options);
    if (!wrap(range, place, options.visibility)) return null;
    return remember({
      ...place,
      type: 0,
      text,
      matchText,
      matchIndex,
      ...positionFields('start', start),
      ...positionFields('end', end),
      noteText: '',
      url: '',
    } as MarkPlace);
  };

  /** Marks the live selection in the article, or the last one it had. */
  const markCurrentRange = (options: DrawOptions = {}) => {
    const selection = doc.getSelection();
    const live =
      selection && selection.rangeCount > 0 && !selection.isCollapsed
        ? selection.getRangeAt(0)
        : null;
    const range = live && root.contains(live.commonAncestorContainer) ? live : lastRange;
    if (!range) return null;
    const mark = markRange(range, options);
    if (mark) {
      selection?.removeAllRanges();
      lastRange = null;
    }
    return mark;
  };

  const findImage = (imageId: string, imageIndex?: number) => {
    const images = [...root.querySelectorAll('img')];
    const same = images.filter((image) => image.getAttribute('data-vantu-image-id') === imageId);
    // Pictures of one source share an id: the one at the stored place wins, else the first.
    return (
      same.find((image) => image.getAttribute('data-index') === String(imageIndex)) ??
      same[0] ??
      images.find(
        (image) =>
          imageIndex !== undefined &&
          image.getAttribute('data-vantu-image-index') === String(imageIndex),
      )
    );
  };

  /** Marks a picture: one span around it. */
  const markImage = (
    imageId: string,
    options: DrawOptions & { imageIndex?: number } = {},
  ): MarkPlace | null => {
    const image = findImage(imageId, options.imageIndex);
    if (!image || image.closest('span[data-mark-id]')) return null;
    const around = doc.createRange();
    around.selectNode(image);
    const start = positionOf(root, around.startContainer, around.startOffset);
    const end = positionOf(root, around.endContainer, around.endOffset);
    const id = image.getAttribute('data-vantu-image-id') ?? imageId;
    const index = Number(
      image.getAttribute('data-index') ?? image.getAttribute('data-vantu-image-index') ?? -1,
    );
    const width = image.naturalWidth || Number(image.getAttribute('width')) || 0;
    const height = image.naturalHeight || Number(image.getAttribute('height')) || 0;
    const place = placeOf(options);
    const span = spanFor(place, 'image', options.visibility ?? 'visible');
    image.replaceWith(span);
    span.append(image);
    imageMarks.set(id, place.markId);
    return remember({
      ...place,
      type: 1,
      text: '',
      matchText: '',
      matchIndex: 0,
      url: image.getAttribute('data-vantu-image-src') ?? image.getAttribute('src') ?? '',
      ...(width ? { ratio: height / width } : {}),
      startParentTagName: id,
      startParentIndex: index,
      startTextOffset: start.textOffset,
      endParentTagName: end.tagName,
      endParentIndex: index,
      endTextOffset: end.textOffset,
      noteText: '',
    });
  };

  /** Marks the `matchIndex`-th occurrence of a text. */
  const mark = (text: string, matchIndex: number, options: DrawOptions = {}) => {
    const range = findText(root, text, matchIndex);
    if (!range) return null;
    const place = placeOf(options);
    if (!wrap(range, place, options.visibility)) return null;
    return remember({ ...place, type: 0, text, matchText: collapse(text), matchIndex });
  };

  const resolved = (prefix: 'start' | 'end', mark: StoredMark) =>
    resolvePosition(
      root,
      {
        tagName: mark[`${prefix}ParentTagName`] ?? '',
        parentIndex: mark[`${prefix}ParentIndex`] ?? -1,
        textOffset: mark[`${prefix}TextOffset`] ?? 0,
      },
      batching ? elements : undefined,
    );

  /** The range a stored text mark covers now: by position while its words still match, else by text. */
  const rangeOf = (mark: StoredMark): Range | null => {
    const words = mark.matchText || mark.text || '';
    if (mark.startParentTagName && mark.endParentTagName) {
      const start = resolved('start', mark);
      const end = resolved('end', mark);
      if (start && end) {
        const range = doc.createRange();
        range.setStart(start.node, start.offset);
        range.setEnd(end.node, end.offset);
        // The article changed under the mark: never draw it over other words.
        if (!range.collapsed && squash(rangeText(root, range)) === squash(words)) return range;
      }
    }
    return findText(root, words, mark.matchIndex ?? 0);
  };

  const isImageMark = (mark: StoredMark) => mark.type === 1;

  const canRestoreMark = (stored: StoredMark) => {
    if (isImageMark(stored)) {
      const id = stored.startParentTagName ?? '';
      return id.length === 32
        ? Boolean(findImage(id))
        : (stored.startParentIndex ?? Infinity) < root.querySelectorAll('img').length;
    }
    return rangeOf(stored) !== null;
  };

  /** Draws one stored mark; its record, or null when it can no longer be placed. */
  const restoreMark = (stored: StoredMark, visibility: 'visible' | 'hidden' = 'visible') => {
    const markId = idOf(stored);
    const existing = drawn.get(markId);
    if (existing) return existing;
    const options = {
      markId,
      colorType: stored.colorType ?? 0,
      sourceType: stored.sourceType ?? 0,
    };
    let place: MarkPlace | null = null;
    if (isImageMark(stored)) {
      place = markImage(stored.startParentTagName ?? '', {
        ...options,
        visibility,
        imageIndex: stored.startParentIndex,
      });
    } else {
      const range = rangeOf(stored);
      if (range && wrap(range, options, visibility)) place = options;
    }
    const record = { ...stored, ...place, markId } as MarkPlace;
    delete (record as StoredMark).markID;
    if (!place) {
      if (!drawn.has(markId)) invalid.set(markId, record);
      return null;
    }
    return remember(record);
  };

  /** Draws stored marks in the order given; the ones drawn. */
  const restoreMarks = (
    marks: readonly StoredMark[],
    options: {
      removeExistingMarks?: boolean;
      skipExistingMark?: boolean;
      visibility?: 'visible' | 'hidden';
    } = {},
  ) => {
    if (options.removeExistingMarks) removeAllMarks();
    const result: MarkPlace[] = [];
    batching = true;
    elements = elementIndex(root);
    try {
      for (const stored of marks) {
        const markId = idOf(stored);
        if ((options.skipExistingMark ?? true) && drawn.has(markId)) continue;
        const record = restoreMark(stored, options.visibility);
        if (record) {
          result.push(record);
          if (record.noteText) addNoteIcon(markId);
        }
      }
    } finally {
      batching = false;
    }
    sortMarks();
    return result;
  };

  /** Drawn marks in visual order, then the ones that could not be placed. */
  const getMarks = (
    options: {
      skipInvalidMarks?: boolean;
      compareInvalidMarks?: (a: MarkPlace, b: MarkPlace) => number;
    } = {},
  ) => {
    const shown = [...drawn.values()].sort((a, b) => (a.seq ?? 0) - (b.seq ?? 0));
    if (options.skipInvalidMarks) return shown;
    const lost = [...invalid.values()];
    if (options.compareInvalidMarks) lost.sort(options.compareInvalidMarks);
    return [...shown, ...lost];
  };

  const getMark = (markId: string) => drawn.get(markId) ?? invalid.get(markId);

  const getMarkRange = (markId: string) => {
    const first = getMarkNodes(markId)[0];
    if (!first) return null;
    const range = doc.createRange();
    range.selectNodeContents(first);
    return range;
  };

  const noteIcons = (markId: string) =>
    [...root.querySelectorAll<HTMLElement>('.markNote')].filter((icon) =>
      (icon.getAttribute('data-note-mark-id') ?? '').split(',').includes(markId),
    );

  const sameEnd = (a: MarkPlace, b: MarkPlace) =>
    a.endParentTagName === b.endParentTagName &&
    a.endParentIndex === b.endParentIndex &&
    a.endTextOffset === b.endTextOffset;

  /** Puts the note icon at the end of the mark; marks ending on the same character share one. */
  const addNoteIcon = (markId: string, options: { hidden?: boolean } = {}) => {
    const last = getMarkNodes(markId).at(-1);
    const record = drawn.get(markId);
    if (!last || !record) return null;
    const existing = noteIcons(markId)[0];
    if (existing) return existing;
    for (const other of drawn.values()) {
      if (other.markId === markId || !sameEnd(other, record) || other.type === 1) continue;
      const shared = noteIcons(other.markId)[0];
      if (!shared) continue;
      shared.setAttribute(
        'data-note-mark-id',
        `${shared.getAttribute('data-note-mark-id')},${markId}`,
      );
      return shared;
    }
    const icon = doc.createElement('span');
    icon.className = `markNote ${IGNORE_CLASS}`;
    icon.setAttribute('data-note-mark-id', markId);
    if (options.hidden) icon.hidden = true;
    for (let i = 0; i < NOTE_DOTS; i += 1) {
      const dot = doc.createElement('span');
      dot.className = `markNoteDot ${IGNORE_CLASS}`;
      icon.append(dot);
    }
    last.append(icon);
    return icon;
  };

  /** Takes the mark out of its note icon; an icon nobody else lists goes. */
  const removeNoteIcon = (markId: string) => {
    for (const icon of noteIcons(markId)) {
      const rest = (icon.getAttribute('data-note-mark-id') ?? '')
        .split(',')
        .filter((id) => id !== markId);
      if (rest.length === 0) {
        icon.remove();
        continue;
      }
      icon.setAttribute('data-note-mark-id', rest.join(','));
      // The icon sat in this mark's span: it moves to the mark that keeps it.
      if (icon.parentElement?.getAttribute('data-mark-id') === markId) {
        getMarkNodes(rest[0]).at(-1)?.append(icon);
      }
    }
  };

  const renameSpans = (from: string, to: string) => {
    getMarkNodes(from).forEach((span) => span.setAttribute('data-mark-id', to));
    for (const icon of noteIcons(from)) {
      const ids = (icon.getAttribute('data-note-mark-id') ?? '').split(',');
      icon.setAttribute('data-note-mark-id', ids.map((id) => (id === from ? to : id)).join(','));
    }
    for (const [image, id] of imageMarks) if (id === from) imageMarks.set(image, to);
  };

  /** Merges fields into a mark's record and its spans; the merged record. */
  const updateMark = (markId: string, fields: Partial<MarkPlace>) => {
    const record = getMark(markId);
    if (!record) throw new Error(`no mark ${markId}`);
    const nextId = fields.markId ?? markId;
    const merged = { ...record, ...fields, markId: nextId };
    const list = drawn.has(markId) ? drawn : invalid;
    if (nextId !== markId) {
      renameSpans(markId, nextId);
      list.delete(markId);
    }
    list.set(nextId, merged);
    for (const span of getMarkNodes(nextId)) {
      if (fields.colorType) span.setAttribute('data-mark-color-type', String(fields.colorType));
      if (fields.sourceType) span.setAttribute('data-mark-source-type', String(fields.sourceType));
    }
    if (getMarkNodes(nextId).length > 0) {
      if (merged.noteText) {
        const icon = addNoteIcon(nextId);
        if (icon) icon.hidden = false;
      } else removeNoteIcon(nextId);
    }
    return merged;
  };

  /** Takes a mark's spans out, leaving the text as it was, and forgets it. */
  const removeMark = (markId: string) => {
    removeNoteIcon(markId);
    const parents = new Set<Node>();
    for (const span of getMarkNodes(markId)) {
      const parent = span.parentNode;
      if (!parent) continue;
      parents.add(parent);
      span.replaceWith(...span.childNodes);
    }
    parents.forEach((parent) => parent.normalize());
    drawn.delete(markId);
    invalid.delete(markId);
    for (const [image, id] of imageMarks) if (id === markId) imageMarks.delete(image);
    sortMarks();
  };

  const removeAllMarks = () => [...drawn.keys(), ...invalid.keys()].forEach(removeMark);

  const setVisibility = (visibility: 'visible' | 'hidden') =>
    root
      .querySelectorAll('span[data-mark-id]')
      .forEach((span) => span.setAttribute('data-mark-visibility', visibility));

  return {
    setColorType: (colorType: number) => {
      currentColorType = colorType;
    },
    markRange,
    markCurrentRange,
    markImage,
    mark,
    canRestoreMark,
    restoreMark,
    restoreMarks,
    getMark,
    getMarks,
    getImageMark: (imageId: string) => {
      const id = imageMarks.get(imageId);
      return id ? drawn.get(id) : undefined;
    },
    getMarkNodes,
    getMarkRange,
    updateMark,
    removeMark,
    removeAllMarks,
    showAllMarks: () => setVisibility('visible'),
    hideAllMarks: () => setVisibility('hidden'),
    pulseMark: (markId: string) => pulseMark(root, markId),
    _addMarkNoteIcon: addNoteIcon,
    _removeMarkNoteIcon: removeNoteIcon,
    /** Stops following the selection; the reader calls it when the article goes. */
    destroy: () => doc.removeEventListener('selectionchange', onSelection),
  };
}

export type VantuHighlighter = ReturnType<typeof createVantuHighlighter>;
