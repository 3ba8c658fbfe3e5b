import { QueryClientProvider } from '@tanstack/react-query';
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createQueryClient } from '../model/queryCache';
import { fakeService, routeOf, type SentRequest } from '../test/api';
import ReaderView from './ReaderView';

const ok = (data: unknown) => ({ body: { code: 200, message: '', data } });

const ARTICLE = {
  userSearchEngineID: 'c1',
  type: 0,
  title: 'Tides',
  targetURL: 'https://coast.example.org/tides',
  content: '<p>x</p>',
  archiveName: 'archive/s.html',
  groupId: '',
  tags: [],
};

function service(card: unknown, content = '<h2>Why</h2><p>Text</p>') {
  return fakeService((request: SentRequest) => {
    const route = routeOf(request);
    if (route === '/v4/bookmark/detail')
      return card ? ok(card) : { body: { code: 404, message: '', data: null } };
    if (route.endsWith('card/content/withMarks')) return ok({ content, marks: [] });
    if (route.startsWith('/bookmarks/visit/')) return ok(null);
    if (route.startsWith('/search_engine/mark/')) return ok({ markId: 'm1', cardId: 'c1' });
    return ok([]);
  });
}

function open(address: string) {
  render(
    <QueryClientProvider client={createQueryClient()}>
      <MemoryRouter initialEntries={[address]}>
        <Routes>
          <Route path="/card" element={<ReaderView />} />
          <Route path="/highlight" element={<ReaderView />} />
          <Route path="/all" element={<p>all cards</p>} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

describe('opening a card', () => {
  beforeEach(() => {
    vi.stubGlobal(
      'matchMedia',
      (query: string) =>
        ({
          matches: false,
          media: query,
          addEventListener() {},
          removeEventListener() {},
        }) as unknown,
    );
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('shows the article made inert, reports the visit once and outlines its headings', async () => {
    const sent = service(ARTICLE, '<h2>Why</h2><p onclick="alert(1)">Text<script>x()</script></p>');
    open('/card?id=c1');
    const heading = await screen.findByRole('heading', { name: 'Why' });
    expect(heading.getAttribute('data-vantu-anchor-id')).toMatch(/^[0-9a-z]+-0$/);
    expect(document.querySelector('.reader-page [onclick], .reader-page script')).toBeNull();
    expect(sent.filter((r) => routeOf(r).startsWith('/bookmarks/visit/')).map(routeOf)).toEqual([
      '/bookmarks/visit/c1',
    ]);
  });

  it('a link without an article opens on its snapshot and loads no content', async () => {
    const sent = service({ ...ARTICLE, content: '' });
    open('/card?id=c1');
    const frame = await waitFor(() => {
      const found = document.querySelector('iframe.reader-snapshot');
      expect(found).not.toBeNull();
      return found!;
    });
    expect(frame.getAttribute('sandbox')).toBe(
      'allow-scripts allow-same-origin allow-popups allow-popups-to-escape-sandbox',
    );
    expect(sent.some((r) => routeOf(r).endsWith('card/content/withMarks'))).toBe(false);
  });

  it('a card that cannot be read goes to all cards', async () => {
    service(null);
    open('/card?id=gone');
    expect(await screen.findByText('all cards')).toBeTruthy();
  });

  it('a mark address opens the card of that mark', async () => {
    const sent = service(ARTICLE);
    open('/highlight?id=m1');
    await screen.findByRole('heading', { name: 'Why' });
    const detail = sent.find((r) => routeOf(r) === '/v4/bookmark/detail');
    expect(new URL(detail!.url).searchParams.get('bookmarkId')).toBe('c1');
  });
});
