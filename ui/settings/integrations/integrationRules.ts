/** What the service says of one kind of synchronisation (cards, marks, or Readwise's marks). */
export interface SyncState {
  connected: boolean;
  enabled: boolean;
  /** "pending", "success", "failed" (Readwise: "fail") or null. */
  result: string | null | undefined;
  lastSyncTime?: number | null;
  updateTime?: number | null;
  errorMessage?: string | null;
}

/**
 * A synchronisation's status line: a text key, or the service's error text, and the time
 * whose relative phrase follows "Synchronization completed".
 */
export function syncStatus(state: SyncState): { key: string; time?: number } | { error: string } {
  if (!state.connected) return { key: 'wlj未连接' };
  if (!state.enabled) return { key: 'wtb未同步' };
  if (state.result === 'pending') return { key: 'tbz同步中' };
  if (state.result === 'failed' || state.result === 'fail')
    return { error: state.errorMessage ?? '' };
  const time = state.result === 'success' ? state.lastSyncTime : state.updateTime;
  return { key: 'tbwc同步完成', time: time ?? undefined };
}

const DAY_MS = 86_400_000;
/** A sync can be reset once in 30 days. */
export const RESET_INTERVAL_MS = 30 * DAY_MS;

/** Whether a reset is allowed now, and else the whole days (rounded down) until it is. */
export function resetWait(
  resetTime: number | null | undefined,
  now: number,
): { allowed: true } | { allowed: false; days: number } {
  if (!resetTime) return { allowed: true };
  const left = resetTime + RESET_INTERVAL_MS - now;
  return left < 0 ? { allowed: true } : { allowed: false, days: Math.floor(left / DAY_MS) };
}

/** The folder ids a Notion selection starts from; "star" stands for the starred cards. */
export function storedSelection(info: {
  groupIds?: string | null;
  starTarget?: boolean | null;
  syncAll?: boolean | null;
}): { all: boolean; ids: string[] } {
  const ids = (info.groupIds ?? '').split(',').filter(Boolean);
  return { all: Boolean(info.syncAll), ids: info.starTarget ? ['star', ...ids] : ids };
}

/**
 * How the folder chooser names a selection: "All", "Starred", the one folder's name, a count,
 * or "Please select". `nameOf` gives a folder's name ("Uncategorized" for the inbox).
 */
export function selectionLabel(
  selection: { all: boolean; ids: readonly string[] },
  nameOf: (id: string) => string,
): { key: string; values?: Record<string, unknown> } | { text: string } {
  if (selection.all) return { key: 'qb全部' };
  if (selection.ids.length === 0) return { key: 'qxz请选择' };
  if (selection.ids.length > 1)
    return { key: 'yxzgscj已选择个收藏夹', values: { count: selection.ids.length } };
  const [only] = selection.ids;
  return only === 'star' ? { key: 'bx标星' } : { text: nameOf(only) };
}

/**
 * Whether the options panel may be confirmed: nothing in flight, a database where one must be
 * chosen (marks, a reset, or cards not bound yet) and, for cards, something to sync.
 */
export function canConfirmOptions(form: {
  kind: 'collections' | 'annotations';
  sending: boolean;
  resetting: boolean;
  cardsEnabled: boolean;
  databaseId?: string;
  selection: { all: boolean; ids: readonly string[] };
}): boolean {
  if (form.sending) return false;
  if ((form.resetting || form.kind === 'annotations') && !form.databaseId) return false;
  if (form.kind === 'annotations') return true;
  const database = form.cardsEnabled || Boolean(form.databaseId);
  return database && (form.selection.all || form.selection.ids.length > 0);
}

/** Whether the cards' options show the database chooser. */
export const needsCardDatabase = (info: {
  collectionsDatabaseId?: string | null;
  collectionsEnable?: boolean;
  resetting: boolean;
}) => !info.collectionsDatabaseId || !info.collectionsEnable || info.resetting;
