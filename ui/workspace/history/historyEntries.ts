import { marked, type PathPiece } from '../../model/tagTree';

/** A page the browser extension synchronised. */
export interface CloudEntry {
  id: string;
  url: string;
  title: string;
  favicon: string;
  homeUrl: string;
}

/** One day of the browser history. */
export interface CloudDay {
  date: string;
  list: CloudEntry[];
}

/** Every occurrence of the typed text in `text`, taken literally and ignoring case. */
export const searchHits = (text: string, query: string): PathPiece[] =>
  marked(text, query.toLowerCase());
