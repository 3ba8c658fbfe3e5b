import { tn } from './i18n/translate';
import { showToast } from './toast/toast';

/** Writes text to the clipboard; false (and logged) when the system refused. */
export async function toClipboard(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch (error) {
    console.error('clipboard write failed', error);
    return false;
  }
}

/**
 * Writes text that is still on its way (a service reply) to the clipboard. The write starts at
 * once, inside the click that asked for it: WebKit refuses a clipboard write once the click's
 * activation is spent, and a reply comes after that. False when the text failed or the system
 * refused.
 */
export async function toClipboardWhenReady(text: Promise<string>): Promise<boolean> {
  if (typeof ClipboardItem === 'undefined' || !navigator.clipboard?.write) {
    return text.then(toClipboard, () => false);
  }
  try {
    const item = new ClipboardItem({
      'text/plain': text.then((ready) => new Blob([ready], { type: 'text/plain' })),
    });
    await navigator.clipboard.write([item]);
    return true;
  } catch (error) {
    console.error('clipboard write failed', error);
    return false;
  }
}

/** Writes text to the clipboard and says how it went: "Copied" or "Failed to copy". */
export async function copyWithNotice(text: string): Promise<boolean> {
  const copied = await toClipboard(text);
  showToast(copied ? 'success' : 'error', tn('card', copied ? 'yfz已复制' : 'fzsb复制失败'), {
    duration: 1,
  });
  return copied;
}
