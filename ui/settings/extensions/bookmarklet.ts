/** What a bookmarklet saves with, and the window it opens. */
export interface BookmarkletOptions {
  /** The web app's address; the quick-save page lies under it. */
  homePage: string;
  width?: number;
  height?: number;
  groupId?: string;
  editable?: boolean;
  starTarget?: boolean;
  /** Tag names joined by ",". */
  tags?: string;
}

/** The description is cut to this many characters, "..." marking the cut. */
export const DESCRIPTION_LIMIT = 500;

/** The quick-save window's default height: Safari draws its window chrome inside the height. */
export function defaultHeight(userAgent: string): number {
  return /safari/i.test(userAgent) && !/chrome|chromium|edg/i.test(userAgent) ? 385 : 365;
}

const size = (value: number | undefined, fallback: number) =>
  value !== undefined && Number.isFinite(value) && value > 0 ? Math.round(value) : fallback;

/**
 * The address of a bookmark that, clicked on a page, opens the quick-save window for it with the
 * page's address, title and description (the selection, else the page's description). Every
 * option enters the script as a JSON string literal, and the script as a whole is
 * percent-encoded, so no option can end the literal or alter the code.
 */
export function buildBookmarklet(options: BookmarkletOptions): string {
  const height = size(
    options.height,
    defaultHeight(typeof navigator === 'undefined' ? '' : navigator.userAgent),
  );
  const width = size(options.width, 300);
  const fixed =
    `&groupId=${encodeURIComponent(options.groupId ?? '')}` +
    `&tags=${encodeURIComponent(options.tags ?? '')}` +
    `&starTarget=${options.starTarget === true}` +
    `&editable=${options.editable !== false}`;
  const page = `${options.homePage.replace(/\/+$/, '')}/tool/collection?url=`;
  const features = `toolbar=no,location=no,menubar=no,resizable=no,width=${width},height=${height}`;
  const script =
    '(function(){' +
    'var d=document,e=encodeURIComponent,s=String(window.getSelection?window.getSelection():"");' +
    'var m=d.querySelector("meta[name=description]");' +
    'var t=s||(m&&m.getAttribute("content"))||"";' +
    `if(t.length>${DESCRIPTION_LIMIT})t=t.slice(0,${DESCRIPTION_LIMIT})+"...";` +
    `window.open(${JSON.stringify(page)}+e(location.href)+"&title="+e(d.title)+` +
    `"&description="+e(t)+${JSON.stringify(fixed)},"vantu",${JSON.stringify(features)});` +
    '})();';
  return `javascript:${encodeURIComponent(script)}`;
}
