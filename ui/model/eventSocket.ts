import { environment, openEventSocket, type EventSocket } from '../client';
import { pollOnce } from './changePoll';

let socket: EventSocket | undefined;

/**
 * Opens the page's event socket once the signed-in user is known (never in the global region).
 * It lives as long as the page, reconnecting by itself; a card saved elsewhere reloads the list
 * at once instead of at the next change poll.
 */
export function startEventSocket(userId: string | undefined): void {
  if (socket || !userId || environment.region === 'global') return;
  socket = openEventSocket(userId);
  const live = socket;
  live.on('connect', () => console.info('event socket connected', live.id));
  live.on('cardSaved', () => void pollOnce().catch(() => undefined));
}
