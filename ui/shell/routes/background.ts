import type { Location } from 'react-router-dom';

/** State of a location opened "over" another, the reader over the card list. */
export interface OverState {
  background: Location;
}

/** The location a view was opened over, if any. */
export function backgroundOf(location: Location): Location | undefined {
  const state = location.state as Partial<OverState> | null;
  const background = state?.background;
  return background && typeof background.pathname === 'string' ? background : undefined;
}
