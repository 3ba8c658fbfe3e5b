import { create } from 'zustand';
import type { MarkPlace } from '../highlighter/highlighter';

/** A mark as the marks panel lists it: the highlighter's record under the service's names. */
export type ReaderMark = MarkPlace & { markID: string; index: number };

/** What the tooltip is about: a text selection, an article picture or a drawn mark. */
export type MarkTarget =
  | { kind: 'text'; range: Range }
  | { kind: 'image'; image: HTMLImageElement }
  | { kind: 'mark'; markId: string };

export interface MarkStateFields {
  rootSelector: string;
  selection: MarkTarget | null;
  selectedMark: MarkPlace | null;
  localSelectedMarkID: string | null;
  tempRange: Range | null;
  mediaKey: string | null;
  lastSelectionText: string;
  lastMarkId: string;
  /** Client id → service id, so late events with a client id reach the stored mark. */
  markIdMap: Record<string, string>;
  /** The marks the panel lists: every mark but ghost highlights. */
  markList: ReaderMark[];
  selectedMarkColorType: number;
}

const INITIAL: MarkStateFields = {
  rootSelector: '#vantu-reader',
  selection: null,
  selectedMark: null,
  localSelectedMarkID: null,
  tempRange: null,
  mediaKey: null,
  lastSelectionText: '',
  lastMarkId: '',
  markIdMap: {},
  markList: [],
  selectedMarkColorType: 1,
};

/** The window's mark state: one reader per window, so one store. */
export const markState = create<MarkStateFields>()(() => INITIAL);

export const resetMarkState = (colorType: number) =>
  markState.setState({ ...INITIAL, selectedMarkColorType: colorType });

/** The service's id of a mark, or the id itself. */
export const getRealMarkId = (id: string) => markState.getState().markIdMap[id] ?? id;

/** The open article's marks, for the marks panel. */
export const useReaderMarkList = () => markState((state) => state.markList);
