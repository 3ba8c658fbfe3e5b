/* Sizes of the reader's column, style steps, image viewer and outline, from the window's size. */

export const FONT_SIZES = [12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 30, 36];
export const LINE_HEIGHTS = [1, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2, 2.2, 2.5];
export const MIN_WIDTH = 500;
export const MAX_WIDTH = 1200;
const WIDTH_STEP = 10;
/** At or below this window width the column cannot be resized at all. */
const NARROW_WINDOW = 560;

/** The widest the text column may be in a window of this width. */
export function maxColumn(windowWidth: number): number {
  const sideRoom = windowWidth >= 1024 && windowWidth <= 1334 ? 64 : 0;
  return windowWidth - 60 - sideRoom;
}

/** The text column's width: the configured width unless the window is too narrow for it. */
export const columnWidth = (contentWidth: number, windowWidth: number) =>
  Math.min(contentWidth, maxColumn(windowWidth));

/** The configured width after a "−" or "+" step. */
export function stepWidth(contentWidth: number, windowWidth: number, direction: -1 | 1): number {
  const widest = maxColumn(windowWidth);
  if (direction > 0) {
    const limit = windowWidth > 1334 ? MAX_WIDTH : Math.min(MAX_WIDTH, widest);
    return Math.min(contentWidth + WIDTH_STEP, limit);
  }
  const from = Math.min(contentWidth, widest);
  return Math.max(from - WIDTH_STEP, MIN_WIDTH);
}

/** Which of the width buttons are disabled. */
export function widthLimits(contentWidth: number, windowWidth: number) {
  const narrow = windowWidth <= NARROW_WINDOW;
  return {
    narrower: narrow || contentWidth <= MIN_WIDTH,
    wider: narrow || contentWidth >= MAX_WIDTH || contentWidth >= maxColumn(windowWidth),
  };
}

/** A stored index kept inside its table. */
export const clampIndex = (index: number, table: readonly unknown[]) =>
  Math.min(Math.max(Math.round(index), 0), table.length - 1);

interface Size {
  width: number;
  height: number;
}

/**
 * The shown size of an image in the viewer. One side over the window: that side fits. Small
 * enough: twice its size, else its own size. Over the window both ways: it fits the side that
 * is relatively larger, by comparing aspect ratios, so the whole image stays visible.
 */
export function viewerSize(natural: Size, view: Size): Size {
  const { width, height } = natural;
  const wider = width > view.width;
  const taller = height > view.height;
  const byWidth = { width: view.width, height: (height * view.width) / width };
  const byHeight = { width: (width * view.height) / height, height: view.height };
  if (wider && !taller) return byWidth;
  if (taller && !wider) return byHeight;
  if (!wider && !taller) {
    return width * 2 <= view.width && height * 2 <= view.height
      ? { width: width * 2, height: height * 2 }
      : { width, height };
  }
  return width / height > view.width / view.height ? byWidth : byHeight;
}

/** The outline's place in the left margin, or null when it is not shown. */
export function outlineLayout(input: {
  windowWidth: number;
  articleWidth: number;
  headings: number;
  imagesSettled: boolean;
}): { width: number; showsText: boolean } | null {
  const margin = (input.windowWidth - input.articleWidth) / 2 - 10;
  if (!input.imagesSettled || input.headings === 0 || margin < 40) return null;
  const roomy = margin >= 150;
  return { width: roomy ? Math.min(margin, 300) : 20, showsText: roomy };
}

/** The bar of an outline entry at this depth (heading level − 1). */
export const outlineBarWidth = (depth: number) => [20, 20, 15][depth] ?? 10;
