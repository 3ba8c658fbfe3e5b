import mitt from 'mitt';

/** Events between views that do not own each other, with their payloads. */
export type AppEvents = {
  OpenReader: string;
  CollectBookmark: Record<string, unknown>;
  BindAccount: undefined;
  BindIntegration: undefined;
  UpdateTags: undefined;
  KeyPress: { key: 'ArrowUp' | 'ArrowDown' | 'Enter'; blur?: () => void };
  UpdateMarkColor: unknown;
  CreateMark: unknown;
  UpdateMarkNote: unknown;
  RemoveMark: unknown;
  RestoreMarks: unknown;
};

/** The interface's one publish/subscribe channel. */
export const appEvents = mitt<AppEvents>();
