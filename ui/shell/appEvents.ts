import mitt from 'mitt';
import type { Mark } from '../model/wire';

/** Events between views that do not own each other, with their payloads. */
export type AppEvents = {
  OpenReader: string;
  CollectBookmark: Record<string, unknown>;
  BindAccount: undefined;
  BindIntegration: undefined;
  UpdateTags: undefined;
  KeyPress: { key: 'ArrowUp' | 'ArrowDown' | 'Enter'; blur?: () => void };
  /** A colour chosen for a mark (`markID`) or, without one, for the current selection. */
  UpdateMarkColor: { markID?: string; colorType: number; sourceType?: number; source?: string };
  /** Mark this range, with an annotation (the assistant's answer). */
  CreateMark: { range: Range; noteText?: string };
  /** A new annotation for the mark `key`. */
  UpdateMarkNote: { key: string; noteText: string };
  /** A mark id to delete. */
  RemoveMark: string;
  /** Marks to draw in the open article (new ghost highlights). */
  RestoreMarks: Mark[];
  /** The reader republished its list of marks. */
  UpdateMarkList: undefined;
};

/** The interface's one publish/subscribe channel. */
export const appEvents = mitt<AppEvents>();
