import { io, type Socket } from 'socket.io-client';
import { environment } from './environment';
import { readToken } from './http/session';

/** What the service pushes over the event socket. */
export interface SocketEvents {
  /** A card saved through a channel other than this window (API link, another device...). */
  cardSaved: (card: {
    userSearchEngineID: string;
    title: string;
    type: number;
    cover: string;
  }) => void;
  /** A card saved through WeChat (`type` 1) or its page parsed afterwards. */
  workWeixinSaveResult: (result: {
    cover?: string;
    userSearchEngineID: string;
    type: number;
    title: string;
  }) => void;
  /** A bookmark import added cards. */
  cardsImported: (result: { imported: number }) => void;
  /** The folder WeChat saves into was set. */
  workWeixinFolderUpdate: (update: { groupName: string }) => void;
}

export type EventSocket = Socket<SocketEvents, Record<string, never>>;

/** Socket.IO settings of the channel: WebSocket only, reconnecting without end. */
export const EVENT_SOCKET_OPTIONS = {
  path: '/socket.io/',
  transports: ['websocket'],
  reconnection: true,
  reconnectionAttempts: Infinity,
  reconnectionDelay: 1000,
  reconnectionDelayMax: 5000,
  randomizationFactor: 0.5,
  timeout: 20_000,
};

/**
 * Opens the event socket for the signed-in user. Every (re)connection authenticates with the
 * token stored at that moment.
 */
export function openEventSocket(
  userId: string,
  origin: string = environment.socketOrigin,
): EventSocket {
  return io(origin, {
    ...EVENT_SOCKET_OPTIONS,
    auth: (send) => send({ token: readToken() ?? '', userId, platform: 'web' }),
  });
}
