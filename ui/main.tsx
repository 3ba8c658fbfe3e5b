import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { apiBaseURL } from './client/environment';
import { setupRequestClient } from './client';
import { chooseLanguage } from './presentation/i18n/language';
import { startTheme } from './presentation/theme/theme';
import { packageToast } from './presentation/toast/toast';
import { ToastHost } from './presentation/toast/ToastHost';
import { listenForPopupMessages } from './shell/popupMessages';
import { StartPlaceholder } from './shell/StartPlaceholder';
import './presentation/theme/palette.css';

chooseLanguage();
listenForPopupMessages();
startTheme();
setupRequestClient({
  baseURL: apiBaseURL(),
  // Links leave through the host once its bridge exists; until then a new window is the web's way.
  interceptLink: (url) => void window.open(url, '_blank', 'noopener'),
});

const container = document.getElementById('root');
if (!container) throw new Error('start page has no #root');
createRoot(container).render(
  <StrictMode>
    <StartPlaceholder />
    <ToastHost />
    <ToastHost toaster={packageToast} variant="package" />
  </StrictMode>,
);
