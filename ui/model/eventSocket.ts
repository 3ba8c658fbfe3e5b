import { environment, getFileUrl, openEventSocket, type EventSocket } from '../client';
import type { SocketEvents } from '../client/eventSocket';
import { translate } from '../presentation/i18n/translate';
import {
  showDesktopNotification,
  type DesktopNotice,
} from '../presentation/notifications/desktopNotification';
import { pollOnce } from './changePoll';

type SaveResult = Parameters<SocketEvents['workWeixinSaveResult']>[0];
type FolderUpdate = Parameters<SocketEvents['workWeixinFolderUpdate']>[0];

/** Chromium-based engines show a notification's heading and body apart; others get one line. */
function notice(heading: string, body: string, userAgent: string): DesktopNotice {
  return /chrome|edg/i.test(userAgent) ? { heading, body } : { heading: `【${heading}】${body}` };
}

/** Where a notified card opens: the app's own reader here, the web app's elsewhere. */
function cardAddress(id: string): string {
  const base = environment.target === 'desktop' ? window.location.origin : environment.webAppURL;
  return `${base}/card?id=${encodeURIComponent(id)}&internal=1`;
}

/** The notification of a card saved through WeChat, or of its page parsed afterwards. */
export function saveResultNotice(result: SaveResult, userAgent: string): DesktopNotice {
  const heading = translate('card', result.type === 1 ? 'ybc已保存' : 'jxwc解析完成');
  return {
    ...notice(heading, result.title, userAgent),
    icon: result.cover ? getFileUrl({ key: result.cover, type: 'bookmarkCover' }) : undefined,
    onClick: () => window.location.assign(cardAddress(result.userSearchEngineID)),
  };
}

/** The notification of the folder WeChat saves into. */
export function folderUpdateNotice(update: FolderUpdate, userAgent: string): DesktopNotice {
  return notice(
    translate('settings/account', 'szcg设置成功'),
    translate('card', 'bcnrd保存内容到', { folder: update.groupName }),
    userAgent,
  );
}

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
  const reload = () => void pollOnce().catch(() => undefined);
  live.on('cardSaved', reload);
  live.on('cardsImported', reload);
  live.on('workWeixinSaveResult', (result) => {
    void showDesktopNotification(saveResultNotice(result, navigator.userAgent));
  });
  live.on('workWeixinFolderUpdate', (update) => {
    void showDesktopNotification(folderUpdateNotice(update, navigator.userAgent));
  });
}
