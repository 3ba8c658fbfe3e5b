import type { Texts } from './types';

/** The mark lists word their URL orders differently from the card lists. */
export const highlightsAll: Texts = {
  wzsx网址升序: ['按网址 A-Z', 'by URL A-Z'],
  wzjx网址降序: ['按网址 Z-A', 'by URL Z-A'],
};
