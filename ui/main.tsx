import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { apiBaseURL } from './client/environment';
import { setupRequestClient } from './client';
import { chooseLanguage } from './presentation/i18n/language';
import { startTheme } from './presentation/theme/theme';
import { packageToast } from './presentation/toast/toast';
import { ToastHost } from './presentation/toast/ToastHost';
import { interceptLink } from './shell/interceptLink';
import { listenForPopupMessages } from './shell/popupMessages';
import { startSchemeLinkHandling } from './shell/schemeLinks';
import { StartPlaceholder } from './shell/StartPlaceholder';
import './presentation/theme/palette.css';

chooseLanguage();
// The start-up link is collected at once, so requests must already know where to go.
setupRequestClient({ baseURL: apiBaseURL(), interceptLink });
startSchemeLinkHandling();
listenForPopupMessages();
startTheme();

const container = document.getElementById('root');
if (!container) throw new Error('start page has no #root');
createRoot(container).render(
  <StrictMode>
    <StartPlaceholder />
    <ToastHost />
    <ToastHost toaster={packageToast} variant="package" />
  </StrictMode>,
);
