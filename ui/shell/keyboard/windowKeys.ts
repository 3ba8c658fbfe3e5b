/** The id the header's search box carries, so window-wide keys can reach it. */
export const SEARCH_BOX_ID = 'workspace-search-box';

/** What the page shows that changes what a key means. */
export interface KeyContext {
  pathname: string;
  /** A dialog's mask is on screen. */
  dialogShown: boolean;
  drawerOpen: boolean;
  /** Focus is in a text field (input, text area, editable content). */
  typing: boolean;
}

type KeyLike = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'altKey' | 'metaKey'>;

/** What the window does with a key press before anyone else: keep its default off, or focus search. */
export type KeyAction = 'suppress' | 'focusSearch' | undefined;

const SINGLE_LETTER_OR_DIGIT = /^[\p{L}\p{N}]$/u;

export function windowKeyAction(event: KeyLike, context: KeyContext): KeyAction {
  const overlay = context.dialogShown || context.drawerOpen;
  const inReader = context.pathname.includes('/card');
  // Dialogs and the reader handle Escape themselves; the page must not act on it as well.
  if (event.key === 'Escape') return overlay || inReader ? 'suppress' : undefined;
  if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === 'b') {
    return overlay ? undefined : 'focusSearch';
  }
  if (event.ctrlKey || event.altKey || event.metaKey) return undefined;
  if (!SINGLE_LETTER_OR_DIGIT.test(event.key)) return undefined;
  return context.typing || context.dialogShown || inReader ? undefined : 'focusSearch';
}

/** Reads the context from the page as it is now. */
export function pageKeyContext(pathname: string): KeyContext {
  const active = document.activeElement;
  return {
    pathname,
    dialogShown: document.querySelector('.ant-modal-mask:not(.ant-modal-mask-hidden)') !== null,
    drawerOpen: document.querySelector('.ant-drawer-open') !== null,
    typing:
      active instanceof HTMLInputElement ||
      active instanceof HTMLTextAreaElement ||
      (active instanceof HTMLElement && active.isContentEditable),
  };
}
