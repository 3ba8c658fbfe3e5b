import { environment } from '../client';
import { appEvents } from './appEvents';

interface PopupMessage {
  type?: unknown;
  token?: unknown;
  autoLogin?: unknown;
}

/**
 * Takes the results that sign-in and binding pop-ups post back. Only real (not script-made)
 * messages from the service's origin count: any other page could post the same shapes.
 */
export function handlePopupMessage(
  event: Pick<MessageEvent, 'isTrusted' | 'origin' | 'data'>,
  serviceOrigin = environment.serviceOrigin,
): void {
  if (!event.isTrusted || event.origin !== serviceOrigin) return;
  const data = (event.data ?? {}) as PopupMessage;
  if (data.type === 'signin' && typeof data.token === 'string' && data.token) {
    const autoLogin = data.autoLogin === true ? '&autoLogin=true' : '';
    window.location.assign(
      `${window.location.origin}/?token=${encodeURIComponent(data.token)}${autoLogin}`,
    );
  } else if (data.type === 'bindAccount') {
    appEvents.emit('BindAccount');
  } else if (data.type === 'bindIntegration') {
    appEvents.emit('BindIntegration');
  }
}

/** Installs the listener for the life of the page. */
export function listenForPopupMessages(): void {
  window.addEventListener('message', (event) => handlePopupMessage(event));
}
