import { QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createQueryClient } from '../model/queryCache';
import { translate } from '../presentation/i18n/translate';
import { fakeService, routeOf, type SentRequest } from '../test/api';
import { fakeColorScheme } from '../test/media';
import { openShareSheet, ShareSheetHost } from './ShareSheet';
import type { ShareSubject } from './shareRules';

const t = (key: string) => translate(['share'], key);
// Buttons with two Chinese characters are drawn with a space between them.
const spaced = (text: string) => new RegExp(`^${[...text].join('\\s?')}$`);
const enabled = (element: HTMLElement) => !(element as HTMLButtonElement).disabled;
const URL_OF = 'http://127.0.0.1:9/shared/abc';

/**
 * A share service that makes the link on the first operate (unless `refuse` is set) and keeps
 * its switches as they were last sent.
 */
function shareService(options: { refuse?: boolean } = {}) {
  let form: Record<string, unknown> | null = null;
  const state = { refuse: options.refuse ?? false };
  const sent = fakeService((request: SentRequest) => {
    if (routeOf(request) === '/unishare/detail')
      return { body: { code: 200, data: { link: form, image: null } } };
    if (routeOf(request) === '/unishare/operate') {
      if (state.refuse) return { body: { code: -1, message: 'no' } };
      const body = new URLSearchParams(request.body);
      form = {
        url: URL_OF,
        allowAccess: body.get('allowAccess') === 'true',
        showHighlight: body.get('showHighlight') === 'true' || Boolean(form?.showHighlight),
        showNote: body.get('showNote') === 'true',
      };
      return { body: { code: 200, data: form } };
    }
    return { body: { code: 200, data: null } };
  });
  return { sent, state, operations: () => sent.filter((r) => routeOf(r) === '/unishare/operate') };
}

function openSheet(subject: ShareSubject) {
  render(
    <QueryClientProvider client={createQueryClient()}>
      <ShareSheetHost />
    </QueryClientProvider>,
  );
  act(() => openShareSheet(subject));
}

describe('share sheet', () => {
  beforeEach(() => {
    fakeColorScheme(false);
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('makes the link at once, hidden, and copies the title with the address', async () => {
    const service = shareService();
    const writeText = vi.fn(() => Promise.resolve());
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    openSheet({ kind: 'card', id: 'c1', title: 'An essay', memo: false });

    await screen.findByText(URL_OF);
    const created = new URLSearchParams(service.operations()[0].body);
    expect(Object.fromEntries(created)).toEqual({
      engineId: 'c1',
      allowAccess: 'true',
      type: '2',
      showHighlight: 'false',
      showNote: 'false',
    });
    const copy = screen.getByRole('button', { name: spaced(t('fz复制')) });
    await waitFor(() => expect(enabled(copy)).toBe(true));
    fireEvent.click(copy);
    await waitFor(() => expect(writeText).toHaveBeenCalledWith(`An essay\n${URL_OF}`));
    expect(screen.queryByRole('switch', { name: t('xsbj显示笔记') })).toBeNull();
  });

  it('turning highlights off hides notes with them', async () => {
    const service = shareService();
    openSheet({ kind: 'card', id: 'c1', title: 'An essay', memo: false });
    const highlights = await screen.findByRole('switch', { name: t('xsgl显示高亮') });
    await waitFor(() => expect(enabled(highlights)).toBe(true));
    fireEvent.click(highlights);
    const notes = await screen.findByRole('switch', { name: t('xsbj显示笔记') });
    await waitFor(() => expect(enabled(notes)).toBe(true));
    expect(new URLSearchParams(service.operations()[1].body).has('showNote')).toBe(false);
    fireEvent.click(highlights);
    await waitFor(() => expect(service.operations()).toHaveLength(3));
    const off = new URLSearchParams(service.operations()[2].body);
    expect([off.get('showHighlight'), off.get('showNote')]).toEqual(['false', 'false']);
  });

  it('a memo offers access only; an image mark shares its image form as "Image"', async () => {
    shareService();
    openSheet({ kind: 'card', id: 'c2', title: 'A memo', memo: true });
    await screen.findByRole('switch', { name: t('yxfw允许访问') });
    expect(screen.getAllByRole('switch')).toHaveLength(1);
    cleanup();

    const service = shareService();
    openSheet({ kind: 'mark', id: 'm2', title: '' });
    await screen.findByText(t('tp图片'));
    await waitFor(() => expect(service.operations()).toHaveLength(1));
    const created = new URLSearchParams(service.operations()[0].body);
    expect([created.get('markId'), created.get('type')]).toEqual(['m2', '1']);
  });

  it('a refused creation offers a retry and keeps Copy disabled', async () => {
    const service = shareService({ refuse: true });
    openSheet({ kind: 'card', id: 'c1', title: 'An essay', memo: false });
    const retry = await screen.findByRole('button', { name: t('ljscsbdjcs链接生成失败点击重试') });
    expect(screen.getByRole('button', { name: spaced(t('fz复制')) })).toHaveProperty(
      'disabled',
      true,
    );
    service.state.refuse = false;
    fireEvent.click(retry);
    await screen.findByText(URL_OF);
  });
});
