import { useEffect, useState, type MouseEvent } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { desktopBridge } from '../desktopBridge';
import { Icon } from '../icons/Icon';
import { WindowDragRegion } from './WindowDragRegion';
import './WindowTitleBar.css';

const ignore = () => {};

/**
 * The undecorated window's own bar. Whether the window is maximised is asked once at mount and
 * then kept here, so the icon follows each click without another trip to the host.
 */
export function WindowTitleBar() {
  const { t } = useTranslation('inbox');
  const [maximized, setMaximized] = useState(false);
  const appWindow = desktopBridge.getCurrentWindow();

  useEffect(() => {
    let live = true;
    appWindow
      .isMaximized()
      .then((value) => live && setMaximized(value))
      .catch(ignore);
    return () => {
      live = false;
    };
  }, [appWindow]);

  const press = (action: () => void) => (event: MouseEvent) => {
    event.stopPropagation();
    action();
  };
  const toggle = () => {
    (maximized ? appWindow.unmaximize() : appWindow.maximize()).catch(ignore);
    setMaximized(!maximized);
  };

  return (
    <WindowDragRegion className="window-title-bar">
      <button
        type="button"
        aria-label={t('zxh最小化')}
        onClick={press(() => appWindow.minimize().catch(ignore))}
      >
        <Icon name="icon_window_minimize" size={12} />
      </button>
      <button
        type="button"
        aria-label={t(maximized ? 'hy还原' : 'zdh最大化')}
        onClick={press(toggle)}
      >
        <Icon name={maximized ? 'icon_window_restore' : 'icon_window_maximize'} size={12} />
      </button>
      <button
        type="button"
        className="window-title-bar__close"
        aria-label={t('gb关闭')}
        onClick={press(() => appWindow.close().catch(ignore))}
      >
        <Icon name="icon_window_close" size={12} />
      </button>
    </WindowDragRegion>
  );
}
