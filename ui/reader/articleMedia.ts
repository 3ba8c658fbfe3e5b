/* Images, media and file blocks of an article once it is in the page. */

/** Numbers every `img` and `video` by its place among its own tag and sizes images ahead. */
export function prepareMedia(root: HTMLElement): void {
  for (const tag of ['img', 'video']) {
    root.querySelectorAll(tag).forEach((element, index) => {
      element.setAttribute('data-index', String(index));
    });
  }
  reserveHeights(root);
}

/** Gives elements with `data-ratio` and `data-w` their height ahead, so the page does not jump. */
export function reserveHeights(root: HTMLElement): void {
  root.querySelectorAll<HTMLElement>('[data-ratio][data-w]').forEach((element) => {
    const ratio = Number(element.dataset.ratio);
    const width = Number(element.dataset.w);
    if (!Number.isFinite(ratio) || !Number.isFinite(width) || ratio <= 0 || width <= 0) return;
    const room = element.parentElement?.clientWidth || width;
    element.style.minHeight = `${Math.min(width, room) * ratio}px`;
  });
}

/**
 * Marks images as loading until they load or fail; resolves when every image has settled.
 * An image that never answers counts as settled after `timeoutMs`.
 */
export function whenImagesSettle(root: HTMLElement, timeoutMs = 15_000): Promise<void> {
  const waits = [...root.querySelectorAll('img')].map((image) => {
    if (image.complete) return Promise.resolve();
    image.classList.add('is-loading');
    return new Promise<void>((resolve) => {
      const done = () => {
        image.classList.remove('is-loading');
        resolve();
      };
      image.addEventListener('load', done, { once: true });
      image.addEventListener('error', done, { once: true });
      setTimeout(done, timeoutMs);
    });
  });
  return Promise.all(waits).then(() => undefined);
}

/** Whether an image is big enough for the viewer's expand button. */
export const canExpand = (image: HTMLImageElement) =>
  !image.classList.contains('skip-image-viewer') && image.width > 100 && image.height > 100;

/** The file name a resource downloads under: its last path segment, decoded. */
export function resourceFileName(resourceURL: string): string {
  let path = resourceURL.split(/[?#]/)[0];
  if (/^[a-z][a-z0-9+.-]*:\/\//i.test(path)) path = path.replace(/^[^:]+:\/\/[^/]*/, '');
  const last = path.split('/').filter(Boolean).pop();
  if (!last) return 'vantu-unknown-file';
  try {
    return decodeURIComponent(last);
  } catch {
    return last;
  }
}

const PREVIEWABLE = /\.(docx?|xlsx?|pptx?|pdf)\b/i;

/** Whether the service can show a preview of a document with this title. */
export const isPreviewable = (title: string) => PREVIEWABLE.test(title);
