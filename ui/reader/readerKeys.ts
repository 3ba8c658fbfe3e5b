import { pageKeyContext } from '../shell/keyboard/windowKeys';

/** Distance a page key scrolls: the window's body less the header and footer. */
export const pageStep = () => window.innerHeight - 105;

/** What a key does in the reader, given the page as it is now. */
export function readerKeyAction(event: KeyboardEvent): 'close' | 'down' | 'up' | undefined {
  const context = pageKeyContext(window.location.pathname);
  if (context.dialogShown || context.drawerOpen) return undefined;
  if (event.key === 'Escape') return 'close';
  if (context.typing || event.ctrlKey || event.altKey || event.metaKey) return undefined;
  if (event.key === ' ' || event.key === 'PageDown') return 'down';
  if (event.key === 'PageUp') return 'up';
  return undefined;
}
