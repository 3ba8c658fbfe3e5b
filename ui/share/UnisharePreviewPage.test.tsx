import { QueryClientProvider } from '@tanstack/react-query';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeToken } from '../client';
import { createQueryClient } from '../model/queryCache';
import { translate } from '../presentation/i18n/translate';
import { fakeService, routeOf } from '../test/api';
import { fakeColorScheme } from '../test/media';
import UnisharePreviewPage from './UnisharePreviewPage';

const t = (key: string, values?: Record<string, unknown>) => translate(['share'], key, values);

function openPreview(preview: unknown) {
  const sent = fakeService((request) => {
    if (routeOf(request) === '/unishare/preview') return { body: { code: 200, data: preview } };
    return {
      body: { code: 200, data: { collection: { userSearchEngineID: 'copy-1' }, markId: null } },
    };
  });
  render(
    <QueryClientProvider client={createQueryClient()}>
      <MemoryRouter initialEntries={['/unishare/abc']}>
        <Routes>
          <Route path="/unishare/:id" element={<UnisharePreviewPage />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return { sent };
}

describe('share preview page', () => {
  beforeEach(() => fakeColorScheme(false));
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('shows the article with the sharer’s counts, and opens it in a new tab once for two presses', async () => {
    storeToken('token-1', true);
    const open = vi.fn(() => null);
    vi.stubGlobal('open', open);
    const { sent } = openPreview({
      author: 'Ada',
      article: { title: 'An essay', description: 'About rivers', highlightCount: 2, noteCount: 1 },
    });
    await screen.findByRole('heading', { name: `Ada ${t('zzxnfx正在与你分享')}` });
    screen.getByText(new RegExp(t('tjlggl添加了个高亮', { count: 2 })));
    await waitFor(() => expect(document.title).toBe(t('yfxdydfx一份新的阅读分享')));

    const button = screen.getByRole('button', { name: t('zxbqydk在新标签页打开') });
    fireEvent.click(button);
    fireEvent.click(button);
    await waitFor(() => expect(open).toHaveBeenCalledTimes(1));
    expect(open.mock.calls[0]).toEqual([`${window.location.origin}/card?id=copy-1`, '_blank']);
    expect(sent.filter((r) => routeOf(r) === '/unishare/collect')).toHaveLength(1);
  });

  it('a share with neither article nor mark reads as cancelled', async () => {
    openPreview({ author: 'Ada' });
    await screen.findByText(t('nrfxyqx内容分享已取消'));
    expect(document.title).toBe(t('fxyqx分享已取消'));
    expect(screen.queryByRole('button', { name: t('zvtzyd在Vantu中阅读') })).toBeNull();
  });

  it('inside the WeChat browser asks to open the page in the default browser', async () => {
    vi.stubGlobal('navigator', { ...navigator, userAgent: 'Mozilla/5.0 MicroMessenger/8.0' });
    openPreview({ author: 'Ada', article: { title: 'An essay' } });
    const note = await screen.findByRole('note');
    expect(note.textContent).toContain(t('zcdzxzzmrllqdk在菜单中选择在默认浏览器中打开'));
  });
});
