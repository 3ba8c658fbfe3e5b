import { QueryClientProvider } from '@tanstack/react-query';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createQueryClient } from '../model/queryCache';
import { translate } from '../presentation/i18n/translate';
import { fakeService, routeOf } from '../test/api';
import { fakeColorScheme } from '../test/media';
import { ShareList } from './ShareList';

const t = (key: string) => translate(['settings/share'], key);
const spaced = (text: string) => new RegExp(`^${[...text].join('\\s?')}$`);

const SHARES = [
  {
    name: 'mark-share',
    url: 'http://127.0.0.1:9/shared/mark-share',
    allowAccess: true,
    type: 1,
    title: '',
    engineId: 'c1',
    markId: 'm1',
  },
  {
    name: 'card-share',
    url: 'http://127.0.0.1:9/shared/card-share',
    allowAccess: false,
    type: 2,
    title: 'An essay',
    engineId: 'c1',
    markId: null,
  },
];

function renderList() {
  const sent = fakeService((request) =>
    routeOf(request) === '/unishare/list'
      ? { body: { code: 200, data: SHARES } }
      : { body: { code: 200, data: null } },
  );
  render(
    <QueryClientProvider client={createQueryClient()}>
      <ShareList />
    </QueryClientProvider>,
  );
  return sent;
}

const row = (name: string) => screen.findByRole('listitem', { name });
const posted = (sent: ReturnType<typeof fakeService>, route: string) =>
  sent
    .filter((r) => routeOf(r) === route)
    .map((r) => Object.fromEntries(new URLSearchParams(r.body)));

describe('share list', () => {
  beforeEach(() => fakeColorScheme(false));
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('cancels a live share of a mark after asking, through its own form', async () => {
    const sent = renderList();
    const image = await row(t('tp图片'));
    expect(
      within(await row('An essay')).queryByRole('button', { name: spaced(t('qxfx取消分享')) }),
    ).toBeNull();
    fireEvent.click(within(image).getByRole('button', { name: spaced(t('qxfx取消分享')) }));
    const dialog = await screen.findByRole('dialog');
    within(dialog).getByText(t('qxfxqr取消分享确认'));
    fireEvent.click(within(dialog).getByRole('button', { name: spaced(t('qxfx取消分享')) }));
    await waitFor(() =>
      expect(posted(sent, '/unishare/operate')).toEqual([
        { markId: 'm1', allowAccess: 'false', type: '1' },
      ]),
    );
  });

  it('deletes a share record after asking', async () => {
    const sent = renderList();
    fireEvent.click(
      within(await row('An essay')).getByRole('button', { name: spaced(t('sc删除')) }),
    );
    const dialog = await screen.findByRole('dialog');
    fireEvent.click(within(dialog).getByRole('button', { name: spaced(t('sc删除')) }));
    await waitFor(() => expect(posted(sent, '/unishare/delete')).toEqual([{ name: 'card-share' }]));
  });
});
