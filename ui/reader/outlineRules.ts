/* The outline's anchors and which section the reader is in. */

/** The 32-bit string hash of the anchors: hash × 31 + each UTF-16 unit. */
export function textHash(text: string): number {
  let hash = 0;
  for (let i = 0; i < text.length; i += 1) {
    hash = (Math.imul(hash, 31) + text.charCodeAt(i)) | 0;
  }
  return hash >>> 0;
}

/** The anchor of the heading at `position` among the collected headings. */
export const anchorId = (text: string, position: number) =>
  `${textHash(text.trim()).toString(36)}-${position}`;

export interface OutlineHeading {
  id: string;
  text: string;
  depth: number;
}

/** Collects `h2`–`h6` with text, in document order, and gives each its anchor. */
export function collectHeadings(root: ParentNode): OutlineHeading[] {
  const headings: OutlineHeading[] = [];
  root.querySelectorAll('h2, h3, h4, h5, h6').forEach((element) => {
    const text = element.textContent?.trim() ?? '';
    if (!text) return;
    const id = anchorId(text, headings.length);
    element.setAttribute('data-vantu-anchor-id', id);
    headings.push({ id, text, depth: Number(element.tagName[1]) - 1 });
  });
  return headings;
}

/**
 * The index of the current section: `tops` are heading offsets in order, `end` the content's
 * height, the view runs from `scrollTop` for `viewHeight`.
 */
export function currentSection(
  tops: readonly number[],
  end: number,
  scrollTop: number,
  viewHeight: number,
): number {
  const viewEnd = scrollTop + viewHeight;
  let candidate = 0;
  for (let i = 0; i < tops.length; i += 1) {
    const start = tops[i];
    const stop = i + 1 < tops.length ? tops[i + 1] : end;
    if (start >= scrollTop && stop <= viewEnd) return i;
    if (start <= scrollTop && stop <= viewEnd) {
      if ((stop - scrollTop) / viewHeight > 0.5) return i;
      candidate = i + 1 < tops.length ? i + 1 : candidate;
      continue;
    }
    if (start <= scrollTop && stop >= viewEnd) return i;
  }
  return candidate;
}
