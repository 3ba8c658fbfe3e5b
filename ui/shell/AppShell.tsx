import { ConfigProvider, Grid } from 'antd';
import { useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { BookmarkList } from '../model/listStores';
import { reloadLibraryCounts } from '../model/libraryData';
import { Platform } from '../model/viewStores';
import { usePaletteTheme } from '../presentation/theme/antdTheme';
import { ShareSheetHost } from '../share/ShareSheet';
import { CardTransferHost } from '../transfer/BookmarkExportError';
import { appEvents } from './appEvents';
import { AuthGate } from './gate/AuthGate';
import { useWindowKeyboardRules } from './keyboard/useWindowKeyboardRules';
import { setNavigate } from './navigation';
import { AppRoutes } from './routes/AppRoutes';
import { readerAddress, READER_BACKGROUND } from './routes/readerAddress';
import { WindowDragRegion } from './layout/WindowDragRegion';
import './AppShell.css';

/** How long after switching to the inbox the reader opens over it. */
const READER_DELAY_MS = 10;

/** The root of the interface: navigation handle, breakpoints, theme, app-wide events and keys. */
export function AppShell() {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const screens = Grid.useBreakpoint();
  const known = Object.keys(screens).length > 0;
  const theme = usePaletteTheme();

  useEffect(() => setNavigate((to) => navigate(to)), [navigate]);

  useEffect(() => {
    if (known) Platform.getState().setScreens({ ...screens });
  }, [known, screens]);

  useEffect(() => {
    document.body.classList.remove('loading');
    document.title = 'Vantu';
    const openReader = (address: string) => {
      navigate('/inbox');
      setTimeout(
        () => navigate(readerAddress(address), { state: { background: READER_BACKGROUND } }),
        READER_DELAY_MS,
      );
    };
    const collectBookmark = () => {
      BookmarkList.getState().setForceReload(true);
      void reloadLibraryCounts();
    };
    appEvents.on('OpenReader', openReader);
    appEvents.on('CollectBookmark', collectBookmark);
    return () => {
      appEvents.off('OpenReader', openReader);
      appEvents.off('CollectBookmark', collectBookmark);
    };
  }, [navigate]);

  useWindowKeyboardRules(pathname);

  if (!known) return null;
  return (
    <ConfigProvider theme={theme}>
      <AuthGate>
        <AppRoutes />
        <ShareSheetHost />
        <CardTransferHost />
      </AuthGate>
      {pathname.endsWith('card') && <WindowDragRegion className="window-reader-strip" />}
      <WindowDragRegion className="window-top-strip" />
    </ConfigProvider>
  );
}
