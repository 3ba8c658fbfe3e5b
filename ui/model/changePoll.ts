import { getSyncReady } from '../client';
import { onOwnWrite } from '../client/http/ownWrites';
import { Bookmark } from './bookmarkStore';
import { reloadLibraryData } from './libraryData';
import { Mark } from './libraryStores';
import {
  isArchiveRoute,
  isCardRoute,
  isHighlightsRoute,
  isSaveRoute,
  isSearchRoute,
  isTagRoute,
} from './listQuery';
import { ArchiveList, BookmarkList, MarkList } from './listStores';

/** How often the library is asked whether it changed elsewhere, after the last activity. */
export const POLL_INTERVAL_MS = 15_000;
/** Activity restarts the timer once it has paused this long. */
export const ACTIVITY_DEBOUNCE_MS = 100;

let remembered: string | undefined;
/** Whether this window's last write was accepted since the last check: its marker moved by us. */
let ownWriteAccepted = false;
onOwnWrite((accepted) => {
  ownWriteAccepted = accepted;
});

/** Forgets the remembered marker (a new workspace starts without one). */
export function forgetServerUpdateTime(): void {
  remembered = undefined;
  ownWriteAccepted = false;
}

/**
 * Whether the library changed since the last check through something other than this window.
 * A successful POST of this window since the last check resets the comparison.
 */
export async function checkForRemoteChange(): Promise<boolean> {
  if (ownWriteAccepted) {
    remembered = undefined;
    ownWriteAccepted = false;
  }
  const envelope = await getSyncReady();
  const marker = envelope?.code === 200 ? envelope.data?.serverUpdateTime : undefined;
  if (marker === undefined || marker === null) return false;
  const now = String(marker);
  const changed = remembered !== undefined && now !== remembered;
  remembered = now;
  return changed;
}

/**
 * After a change made elsewhere: every folder, tag and count query is invalidated (those on
 * screen load again), and the list the route shows starts over.
 */
export function reloadForRoute(path: string): void {
  void reloadLibraryData();
  if (isSaveRoute(path)) {
    BookmarkList.getState().setForceReload(true);
    if (isSearchRoute(path)) MarkList.getState().setForceReload(true);
  } else if (isTagRoute(path)) {
    BookmarkList.getState().setForceReload(true);
  } else if (isHighlightsRoute(path)) {
    MarkList.getState().setForceReload(true);
  } else if (isArchiveRoute(path)) {
    // The archive views show the archive list.
    ArchiveList.getState().setForceReload(true);
  }
}

/** A dialog or drawer is open, or the user is typing: a reload now would disturb them. */
function userIsBusy(): boolean {
  const active = document.activeElement;
  const typing =
    active instanceof HTMLInputElement ||
    active instanceof HTMLTextAreaElement ||
    (active instanceof HTMLElement && active.isContentEditable);
  return typing || document.querySelector('[role="dialog"]') !== null;
}

/** One poll: check, and reload the route's lists when the library changed elsewhere. */
export async function pollOnce(path: string = window.location.pathname): Promise<boolean> {
  if (isCardRoute(path) || userIsBusy()) return false;
  if (!(await checkForRemoteChange())) return false;
  // A reload would lose the user's selection: skip it, and compare afresh next time.
  if (!reloadUnlessSelecting(path)) {
    remembered = undefined;
    return false;
  }
  return true;
}

/** Reloads what the route shows as after a change elsewhere, unless a batch selection is open. */
export function reloadUnlessSelecting(path: string): boolean {
  if (Bookmark.getState().batchMode || Mark.getState().batchMode) return false;
  reloadForRoute(path);
  return true;
}

// The request client has already logged a failed check; the next tick tries again.
const quietly = () => void pollOnce().catch(() => undefined);

/**
 * Runs the remote-change poll while the workspace is open: once now, then every 15 s, the timer
 * restarted by mouse (moves and the wheel) or key activity. Returns `check` (run once more, e.g. after onboarding
 * saved articles) and `stop`.
 */
export function startChangePoll(): { check: () => void; stop: () => void } {
  let interval = setInterval(quietly, POLL_INTERVAL_MS);
  let debounce: ReturnType<typeof setTimeout> | undefined;
  const onActivity = () => {
    clearTimeout(debounce);
    debounce = setTimeout(() => {
      clearInterval(interval);
      interval = setInterval(quietly, POLL_INTERVAL_MS);
    }, ACTIVITY_DEBOUNCE_MS);
  };
  // The wheel is mouse activity too: a user scrolling through a list is not idle.
  window.addEventListener('mousemove', onActivity);
  window.addEventListener('wheel', onActivity, { passive: true });
  window.addEventListener('keydown', onActivity);
  quietly();
  return {
    check: quietly,
    stop: () => {
      clearInterval(interval);
      clearTimeout(debounce);
      window.removeEventListener('mousemove', onActivity);
      window.removeEventListener('wheel', onActivity);
      window.removeEventListener('keydown', onActivity);
    },
  };
}
