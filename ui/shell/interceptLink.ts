import { environment } from '../client';
import { desktopBridge } from './desktopBridge';
import { navigateTo } from './navigation';

/**
 * Follows a link the interface produced (an error message's, say): sign-in and sign-up links stay
 * in the window; everything else goes to the system browser, a path as a page of the service.
 */
export function interceptLink(link: string): void {
  if (link.includes('signin') || link.includes('signup')) {
    navigateTo(link);
    return;
  }
  const url = link.startsWith('/') ? `${environment.serviceOrigin}${link}` : link;
  desktopBridge.open(url).catch(() => {});
}
