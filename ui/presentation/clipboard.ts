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

/** Writes text to the clipboard and says how it went: "Copied" or "Failed to copy". */
export async function copyWithNotice(text: string): Promise<boolean> {
  const copied = await toClipboard(text);
  showToast(copied ? 'success' : 'error', tn('card', copied ? 'yfz已复制' : 'fzsb复制失败'), {
    duration: 1,
  });
  return copied;
}
