import { beforeEach, describe, expect, it, vi } from 'vitest';
import { BookmarkType } from '../model/enums';
import type { Card } from '../model/wire';
import { currentToasts, removeToast } from '../presentation/toast/toast';
import { readableBlob } from '../test/blobs';

const client = vi.hoisted(() => ({
  ExportBookmarkContentFile: vi.fn(),
  ExportBookmarkContentText: vi.fn(),
}));
vi.mock('../client', async (original) => ({ ...(await original()), ...client }));
const saved = vi.hoisted(() => ({ saveBlob: vi.fn(), downloadAs: vi.fn() }));
vi.mock('../reader/saveFile', () => saved);
const clipboard = vi.hoisted(() => ({
  toClipboard: vi.fn(),
  // As the browser does: the write waits for the text and fails with it.
  toClipboardWhenReady: vi.fn((text: Promise<string>) =>
    text.then(
      () => true,
      () => false,
    ),
  ),
}));
vi.mock('../presentation/clipboard', () => clipboard);

const { copyCardContent, exportCardContent, ExportRefused } = await import('./cardTransfer');

const card = (id: string, fields: Partial<Card> = {}) =>
  ({
    userSearchEngineID: id,
    type: BookmarkType.Website,
    title: `Card ${id}`,
    targetURL: `https://site.example/${id}`,
    content: '<p>text</p>',
    ...fields,
  }) as Card;
const toastTexts = () => currentToasts().map((toast) => `${toast.kind}:${toast.text}`);

beforeEach(() => {
  vi.clearAllMocks();
  for (const toast of currentToasts()) removeToast(toast.key);
});

describe('exporting cards to files', () => {
  it('saves several cards as one zip of those that have content', async () => {
    client.ExportBookmarkContentFile.mockResolvedValue({
      data: readableBlob('PK\u0003\u0004'),
    });
    const cards = [card('1'), card('2', { content: '' }), card('3')];
    await exportCardContent(cards, 'markdown', 'Reading list');
    expect(client.ExportBookmarkContentFile).toHaveBeenCalledWith({
      engineIds: ['1', '3'],
      type: 'md',
      snap: false,
      compressed: true,
    });
    expect(saved.saveBlob).toHaveBeenCalledWith(
      expect.anything(),
      'Batch ExportArticle-Reading list.zip',
    );
    expect(toastTexts()).toEqual(['success:已导出']);
  });

  it('saves one card as its own file, uncompressed', async () => {
    client.ExportBookmarkContentFile.mockResolvedValue({
      data: readableBlob('%PDF-1.7'),
    });
    await exportCardContent([card('7', { title: 'Tides' })], 'pdf');
    expect(client.ExportBookmarkContentFile).toHaveBeenCalledWith(
      expect.objectContaining({ engineIds: ['7'], type: 'pdf', compressed: false }),
    );
    expect(saved.saveBlob).toHaveBeenCalledWith(expect.anything(), 'Tides.pdf');
  });

  it.each([
    ['a JSON envelope', () => Promise.resolve({ data: readableBlob('{"code":404}') })],
    ['a failed request', () => Promise.reject(new Error('network'))],
  ])('throws on %s, saves nothing and leaves no toast', async (_, reply) => {
    client.ExportBookmarkContentFile.mockImplementation(reply);
    await expect(exportCardContent([card('1')], 'html')).rejects.toBeInstanceOf(Error);
    expect(saved.saveBlob).not.toHaveBeenCalled();
    expect(currentToasts()).toEqual([]);
  });

  it('a refusal is told apart from other failures', async () => {
    client.ExportBookmarkContentFile.mockResolvedValue({
      data: readableBlob('{"code":-1}'),
    });
    await expect(exportCardContent([card('1')], 'text')).rejects.toBeInstanceOf(ExportRefused);
  });
});

describe('copying content', () => {
  it.each([
    [
      'a text',
      { status: 200, headers: new Headers(), data: { code: 200, data: '# Tides' } },
      true,
      'success:已复制',
    ],
    [
      'a failure code',
      { status: 200, headers: new Headers(), data: { code: 404, message: 'Card not found' } },
      false,
      'error:复制失败',
    ],
  ])('after %s shows one result toast', async (_, reply, copies, shown) => {
    client.ExportBookmarkContentText.mockResolvedValue(reply);
    await copyCardContent([card('1'), card('2')], 'html_snapshot');
    expect(client.ExportBookmarkContentText).toHaveBeenCalledWith({
      engineIds: ['1', '2'],
      type: 'html',
      snap: true,
    });
    expect(await clipboard.toClipboardWhenReady.mock.results[0].value).toBe(copies);
    expect(toastTexts()).toEqual([shown]);
  });
});
