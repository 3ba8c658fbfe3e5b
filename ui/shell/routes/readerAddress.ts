import type { Location } from 'react-router-dom';

/** The list the reader opens over when a link asks for it. */
export const READER_BACKGROUND: Location = {
  pathname: '/inbox',
  search: '',
  hash: '',
  state: null,
  key: 'reader-background',
};

/** The reader route with the query of a reader address (absolute or not). */
export function readerAddress(address: string): string {
  return `/card${new URL(address, window.location.origin).search}`;
}
