/*
 * Positions of range boundaries in the article as it was saved: mark spans and note icons are
 * left out of every count, so a position stays the same however many marks are drawn.
 */

export const IGNORE_CLASS = 'reader-mark-ignore';

export interface Position {
  tagName: string;
  /** −2 for the article root itself, −1 when the element is not found. */
  parentIndex: number;
  textOffset: number;
}

const isMarkSpan = (node: Node): node is HTMLElement =>
  node instanceof HTMLElement && node.hasAttribute('data-mark-id');

const isIgnored = (element: Element) =>
  element.classList.contains(IGNORE_CLASS) || element.hasAttribute('data-mark-id');

const insideIgnored = (node: Node, root: Element) => {
  for (let at = node.parentElement; at && at !== root; at = at.parentElement) {
    if (at.classList.contains(IGNORE_CLASS)) return true;
  }
  return false;
};

/**
 * The text nodes under `element` that count for positions, in document order; ignored elements
 * are looked for up to `root`.
 */
export function countedTextNodes(element: Element, root: Element = element): Text[] {
  const nodes: Text[] = [];
  const walker = element.ownerDocument.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!insideIgnored(node, root)) nodes.push(node as Text);
  }
  return nodes;
}

/** Elements of a tag under the root that count for indexes, in document order. */
const countedElements = (root: Element, tagName: string) =>
  [...root.querySelectorAll(tagName)].filter((element) => !isIgnored(element));

/** Lists of counted elements by tag, made once: marks drawn meanwhile never change them. */
export function elementIndex(root: Element) {
  const lists = new Map<string, Element[]>();
  return (tagName: string) => {
    let list = lists.get(tagName);
    if (!list) lists.set(tagName, (list = countedElements(root, tagName)));
    return list;
  };
}

/** The position of a boundary (`node`, `offset`) as a range gives it. */
export function positionOf(root: Element, node: Node, offset: number): Position {
  let parent: Element | null =
    node instanceof Element && !isMarkSpan(node) ? node : node.parentElement;
  while (parent && isMarkSpan(parent) && parent !== root) parent = parent.parentElement;
  if (!parent) return { tagName: '', parentIndex: -1, textOffset: 0 };
  const tagName = parent.tagName;
  const parentIndex = parent === root ? -2 : countedElements(root, tagName).indexOf(parent);
  let textOffset = 0;
  if (node instanceof Text) {
    for (const text of countedTextNodes(parent)) {
      if (text === node) break;
      textOffset += text.length;
    }
    textOffset += offset;
  } else if (offset > 0) {
    // A boundary between children: the text of the children before it.
    for (const text of countedTextNodes(parent)) {
      const child = node.childNodes[offset];
      if (
        child &&
        (child === text ||
          child.contains(text) ||
          child.compareDocumentPosition(text) & Node.DOCUMENT_POSITION_FOLLOWING)
      )
        break;
      textOffset += text.length;
    }
  }
  return { tagName, parentIndex, textOffset };
}

/** The boundary a position names, or null when its element is gone. */
export function resolvePosition(
  root: Element,
  position: Position,
  elements: (tagName: string) => Element[] = (tagName) => countedElements(root, tagName),
): { node: Node; offset: number } | null {
  const element =
    position.parentIndex === -2 ? root : elements(position.tagName)[position.parentIndex];
  if (!element) return null;
  let total = 0;
  for (const text of countedTextNodes(element, root)) {
    if (total + text.length >= position.textOffset)
      return { node: text, offset: position.textOffset - total };
    total += text.length;
  }
  return position.textOffset === 0 ? { node: element, offset: 0 } : null;
}
