import { readAsideWidth } from '../../model/persisted';

export const MIN_ASIDE_WIDTH = 200;
export const MAX_ASIDE_WIDTH = 400;

export const clampAsideWidth = (width: number) =>
  Math.min(MAX_ASIDE_WIDTH, Math.max(MIN_ASIDE_WIDTH, Math.round(width)));

/** The stored width, kept within the limits (an entry edited by hand may be anything). */
export const initialAsideWidth = () => clampAsideWidth(readAsideWidth());
