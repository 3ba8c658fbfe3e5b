import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../presentation/i18n/translate';
import { queryClient } from '../../model/queryCache';
import { currentToasts, removeToast } from '../../presentation/toast/toast';
import { Providers } from '../../test/library';
import { SettingDialogStore } from '../blocks/settingDialogStore';

const client = vi.hoisted(() => ({
  ImportBookmarkReady: vi.fn(),
  ImportBookmark: vi.fn(),
  ImportBookmarkResult: vi.fn(),
}));
vi.mock('../../client', async (original) => ({ ...(await original()), ...client }));

const { ImportSection } = await import('./ImportSection');
const { startImport } = await import('./importTask');

const reply = (code: number, data?: unknown) => ({
  status: 200,
  headers: new Headers(),
  data: { code, message: '', data },
});
const file = (name: string, text: string, size?: number) => {
  const chosen = new File([text], name, { type: 'text/html' });
  // jsdom's File cannot be read as text; the browser's can.
  Object.defineProperty(chosen, 'text', { value: () => Promise.resolve(text) });
  if (size !== undefined) Object.defineProperty(chosen, 'size', { value: size });
  return chosen;
};
const toastTexts = () => currentToasts().map((toast) => `${toast.kind}:${toast.text}`);

function choose(chosen: File) {
  render(<ImportSection />, { wrapper: Providers });
  fireEvent.change(screen.getByLabelText('Import file'), { target: { files: [chosen] } });
}

beforeAll(() => setLanguage('en'));
afterEach(() => {
  cleanup();
  act(() => SettingDialogStore.getState().closeAll());
  for (const toast of currentToasts()) removeToast(toast.key);
  vi.clearAllMocks();
});

describe('choosing and checking an import file', () => {
  it('refuses a file of 100 MiB and keeps offering the chooser', () => {
    choose(file('huge.html', '<a href="https://a.example/">a</a>', 104_857_600));
    expect(toastTexts()).toEqual([
      expect.stringMatching(/^error:The file is too large .* contact support@/),
    ]);
    expect(screen.queryByText('huge.html')).toBeNull();
    expect(screen.getByRole('button', { name: 'Select File' })).toBeTruthy();
  });

  it.each([
    [
      'a file of links',
      reply(200, true),
      '<a href="https://a.example/">a</a><a name="x">x</a>',
      { dialog: 'The selected import file has a total of 1 bookmarks.' },
    ],
    [
      'anchors without addresses',
      reply(200, true),
      '<a name="x">x</a>',
      { toast: 'warning:No bookmarks found for import' },
    ],
    [
      'an import still running',
      reply(200, false),
      '<a href="https://a.example/">a</a>',
      { dialog: /There are import tasks in progress/ },
    ],
    [
      'a failed readiness check',
      reply(500),
      '<a href="https://a.example/">a</a>',
      { toast: undefined },
    ],
  ])('after %s', async (_, ready, text, outcome) => {
    client.ImportBookmarkReady.mockResolvedValue(ready);
    choose(file('bookmarks.html', text));
    fireEvent.click(screen.getByRole('button', { name: 'Start Importing' }));
    expect(toastTexts()).toEqual(['loading:Preparing to import']);
    await waitFor(() => expect(toastTexts()).not.toContain('loading:Preparing to import'), {
      timeout: 2000,
    });
    if ('dialog' in outcome) expect(await screen.findByText(outcome.dialog)).toBeTruthy();
    else expect(toastTexts()).toEqual(outcome.toast ? [outcome.toast] : []);
  });
});

describe('sending the file', () => {
  it.each([
    [-1036, /There are import tasks in progress/, []],
    [-1027, null, [expect.stringMatching(/^error:Abnormal data, import is not supported/)]],
  ])('a reply with code %i', async (code, dialog, toasts) => {
    client.ImportBookmarkReady.mockResolvedValue(reply(200, true));
    client.ImportBookmark.mockResolvedValue(reply(code));
    choose(file('bookmarks.html', '<a href="https://a.example/">a</a>'));
    fireEvent.click(screen.getByRole('button', { name: 'Start Importing' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Import' }, { timeout: 2000 }));
    await waitFor(() => expect(client.ImportBookmark).toHaveBeenCalledOnce());
    await waitFor(() => expect(toastTexts()).toEqual(toasts));
    if (dialog) expect(await screen.findByText(dialog)).toBeTruthy();
    expect(screen.queryByRole('progressbar')).toBeNull();
  });
});

describe('a running import', () => {
  it('is found again after the window reloads', async () => {
    client.ImportBookmark.mockResolvedValue(reply(200, { taskId: '7', over: false }));
    client.ImportBookmarkResult.mockResolvedValue(
      reply(200, { over: false, result: '', found: 10, imported: 3, skipped: 0 }),
    );
    expect(await startImport(file('bookmarks.html', ''), 10)).toEqual({ outcome: 'started' });
    // A reload starts with an empty cache; only the window's session store is left.
    queryClient.clear();
    render(<ImportSection />, { wrapper: Providers });
    expect(await screen.findByText('Importing 3 of 10')).toBeTruthy();
    expect(client.ImportBookmarkResult).toHaveBeenCalledWith('7');
    expect(screen.getByRole('progressbar', { name: 'Import progress' })).toBeTruthy();
  });
});
