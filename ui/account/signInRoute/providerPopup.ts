import { base64JSON, environment, redirectTarget } from '../../client';
import { desktopBridge } from '../../shell/desktopBridge';
import type { AuthProviderWord } from '../signin/authTypes';

/**
 * Desktop provider sign-in: the service's provider page in a pop-up window, which hands the
 * session back to this window when it is done.
 */
export function openProviderPopup(provider: AuthProviderWord, search: string): void {
  // The service sends the session to this address, so only one of ours is passed on.
  const redirectUrl =
    new URLSearchParams(search).get('client') === 'safari'
      ? 'Vantu-Safari://login'
      : redirectTarget(search, environment.webAppURL);
  const state = base64JSON({ redirectUrl, redirectToWeb: false });
  desktopBridge.openThirdPartyAuth(provider === 'wechat' ? 'weixin' : provider, state);
}
