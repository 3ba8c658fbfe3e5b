import { translate } from '../../presentation/i18n/translate';
import { toast } from '../../presentation/toast/toast';
import { openOutside } from '../../workspace/cardList/cardActions';
import { downloadFileName } from './appLinks';

/**
 * Opens a download address: in the desktop app a file is downloaded in the window under its own
 * name; pages (and files in a browser) open outside. An unpublished one says "Coming soon".
 */
export function openAppLink(url: string): void {
  if (!url) {
    toast.info(translate('settings/apps', 'jqqd敬请期待'), { duration: 1 });
    return;
  }
  const file = downloadFileName(url);
  if (!file || !window.__VANTU_HOST__) {
    openOutside(url);
    return;
  }
  const link = document.createElement('a');
  link.href = url;
  link.download = file;
  document.body.append(link);
  link.click();
  link.remove();
}
