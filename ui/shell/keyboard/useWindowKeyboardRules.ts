import { useEffect, useRef } from 'react';
import { SEARCH_BOX_ID, pageKeyContext, windowKeyAction } from './windowKeys';

/** Installs the window-wide key rules for as long as the caller lives. */
export function useWindowKeyboardRules(pathname: string): void {
  // The listener stays the same; only the path it reads changes.
  const path = useRef(pathname);
  useEffect(() => {
    path.current = pathname;
  }, [pathname]);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = windowKeyAction(event, pageKeyContext(path.current));
      if (action === 'suppress') event.preventDefault();
      if (action !== 'focusSearch') return;
      const box = document.getElementById(SEARCH_BOX_ID);
      if (!box) return;
      // Ctrl+B has a meaning of its own in the engine; a typed letter goes on into the box.
      if (event.ctrlKey) event.preventDefault();
      box.focus();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
