import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { StartPlaceholder } from './shell/StartPlaceholder';

const container = document.getElementById('root');
if (!container) throw new Error('start page has no #root');
createRoot(container).render(
  <StrictMode>
    <StartPlaceholder />
  </StrictMode>,
);
