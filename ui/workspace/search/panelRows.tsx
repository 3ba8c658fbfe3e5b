import type { ReactNode } from 'react';
import type { Card } from '../../model/wire';

/** One row of the search panel: what it shows and what Enter or a click on it does. */
export interface PanelRow {
  key: string;
  /** The section heading it belongs to. */
  section: string;
  content: ReactNode;
  activate: () => void;
  /** A card row offers its edit button. */
  card?: Card;
  /** A history row offers its remove button. */
  remove?: () => void;
}

/** The next active row for an arrow key, wrapping at both ends. */
export function stepRow(active: number, count: number, step: 1 | -1): number {
  if (count === 0) return -1;
  return (active + step + count) % count;
}
