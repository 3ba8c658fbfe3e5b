import { QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import { BrowserRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createQueryClient } from '../model/queryCache';
import { Platform, User } from '../model/viewStores';
import { translate } from '../presentation/i18n/translate';
import { fakeService } from '../test/api';
import { AppShell } from './AppShell';
import { appEvents } from './appEvents';

const cardList = () => translate(['card'], 'kplb卡片列表');

// The first test pays for loading the workspace's code; a busy machine needs a while.
const LAZY_VIEW = { timeout: 10_000 };

const readerShown = () =>
  waitFor(() => expect(document.getElementById('vantu-reader')).not.toBeNull(), LAZY_VIEW);

function renderShell() {
  render(
    <QueryClientProvider client={createQueryClient()}>
      <BrowserRouter>
        <AppShell />
      </BrowserRouter>
    </QueryClientProvider>,
  );
}

describe('AppShell', () => {
  beforeEach(() => {
    vi.stubGlobal('matchMedia', (query: string) => ({
      matches: query.includes('min-width'),
      media: query,
      addEventListener: () => {},
      removeEventListener: () => {},
      addListener: () => {},
      removeListener: () => {},
    }));
    vi.stubGlobal(
      'ResizeObserver',
      class {
        observe() {}
        unobserve() {}
        disconnect() {}
      },
    );
    fakeService((request) =>
      request.url.endsWith('/userInfo')
        ? { body: { code: 200, message: '', data: { nickName: 'Ada' } } }
        : 'hang',
    );
    localStorage.setItem('token', 't1');
  });
  afterEach(() => {
    cleanup();
    User.getState().setUserInfo(null);
  });

  it('starts on the inbox with breakpoints known, loading done and the title set', async () => {
    document.body.classList.add('loading');
    window.history.replaceState(null, '', '/');
    renderShell();
    expect(await screen.findByRole('list', { name: cardList() }, LAZY_VIEW)).toBeTruthy();
    expect(window.location.pathname).toBe('/inbox');
    expect(document.body.classList.contains('loading')).toBe(false);
    expect(document.title).toBe('Vantu');
    expect(Platform.getState().screens).toMatchObject({ xs: false, md: true });
  });

  it('opens a collected card in the reader over the inbox', async () => {
    window.history.replaceState(null, '', '/settings/statistics');
    renderShell();
    await screen.findByRole('region', { name: translate(['settings'], 'sjtj数据统计') }, LAZY_VIEW);
    await act(async () => {
      appEvents.emit('OpenReader', `${window.location.origin}/card?id=c9&mark=m1`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(window.location.pathname + window.location.search).toBe('/card?id=c9&mark=m1');
    await readerShown();
    // The list stays underneath.
    expect(screen.getByRole('list', { name: cardList() })).toBeTruthy();
  });

  it('shows a reader opened directly without a list underneath', async () => {
    window.history.replaceState(null, '', '/card?id=c9');
    renderShell();
    await readerShown();
    expect(screen.queryByRole('list', { name: cardList() })).toBeNull();
  });
});
