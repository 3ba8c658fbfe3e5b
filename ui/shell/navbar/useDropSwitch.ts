import { useEffect, useRef } from 'react';
import { Dragger } from '../../model/viewStores';
import type { NavItem } from './navItems';

/** How long a dragged card must rest over an item before the area switches. */
export const DROP_SWITCH_DELAY_MS = 200;

/**
 * Drag handlers for a navigation item: a drag it accepts that stays over it for 200 ms switches
 * to its area; leaving or dropping earlier does nothing.
 */
export function useDropSwitch(item: NavItem, switchTo: (link: string) => void) {
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const cancel = () => clearTimeout(timer.current);
  useEffect(() => cancel, []);

  if (!item.dropTarget) return {};
  return {
    onDragEnter: () => {
      cancel();
      if (!item.accepts.includes(Dragger.getState().type)) return;
      timer.current = setTimeout(() => switchTo(item.link), DROP_SWITCH_DELAY_MS);
    },
    onDragLeave: cancel,
    onDrop: cancel,
  };
}
