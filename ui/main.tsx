import { QueryClientProvider } from '@tanstack/react-query';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router-dom';
import { apiBaseURL } from './client/environment';
import { setupRequestClient } from './client';
import { queryClient } from './model/queryCache';
import { chooseLanguage } from './presentation/i18n/language';
import { startTheme } from './presentation/theme/theme';
import { packageToast } from './presentation/toast/toast';
import { ToastHost } from './presentation/toast/ToastHost';
import { AppShell } from './shell/AppShell';
import { ComponentSettings } from './shell/ComponentSettings';
import { desktopBridge } from './shell/desktopBridge';
import { interceptLink } from './shell/interceptLink';
import { registerOfflineWorker } from './shell/offline/registerOfflineWorker';
import { listenForPopupMessages } from './shell/popupMessages';
import { sessionAdopted } from './shell/gate/sessionGate';
import { startSchemeLinkHandling } from './shell/schemeLinks';
import './presentation/theme/palette.css';

chooseLanguage();
// The start-up link is collected at once, so requests must already know where to go.
setupRequestClient({
  baseURL: apiBaseURL(),
  interceptLink,
  onSignedOut: desktopBridge.session.signedOut,
});
startSchemeLinkHandling(sessionAdopted);
listenForPopupMessages();
startTheme();

const container = document.getElementById('root');
if (!container) throw new Error('start page has no #root');
createRoot(container).render(
  <StrictMode>
    <BrowserRouter basename="/">
      <ComponentSettings>
        <QueryClientProvider client={queryClient}>
          <ToastHost />
          <ToastHost toaster={packageToast} variant="package" />
          <AppShell />
        </QueryClientProvider>
      </ComponentSettings>
    </BrowserRouter>
  </StrictMode>,
);

window.addEventListener('load', () => registerOfflineWorker());
