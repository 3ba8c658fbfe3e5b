import { useRef, useState } from 'react';

/**
 * What a tree row drag carries, as state for rendering and as a ref for the drag events: they can
 * come before the re-render that follows the drag's start.
 */
export function useDragState<T>() {
  const [value, setValue] = useState<T | null>(null);
  const ref = useRef<T | null>(null);
  const set = (next: T | null) => {
    ref.current = next;
    setValue(next);
  };
  return [value, set, ref] as const;
}
