import { io } from 'socket.io-client';
import { beforeAll, describe, expect, inject, it } from 'vitest';
import settings from '../../config/settings.json';
import {
  EVENT_SOCKET_OPTIONS,
  ExportBookmark,
  ExportBookmarkContentFile,
  ExportBookmarkContentText,
  ExportBookmarkWithEmail,
  ImportBookmark,
  ImportBookmarkReady,
  ImportBookmarkResult,
  UploadFileType,
  createFolder,
  envelopeOf,
  createMark,
  exportMarksFile,
  getDailyExportCount,
  getFileUrl,
  resolveEnvironment,
  uploadFile,
} from '../client';
import type { HttpReply } from '../client/http/transport';
import type { Card } from '../model/records';
import { codeOfReply, dataOf, saveCard, signInAs, signInNewUser, type TestUser } from './library';

/**
 * Reads a binary export as the export helper does: bytes that parse as JSON are the service's
 * failure envelope, anything else is the file.
 */
async function exportedFile(reply: Promise<HttpReply<Blob>>) {
  const bytes = new Uint8Array(await (await reply).data.arrayBuffer());
  try {
    return { failure: JSON.parse(new TextDecoder().decode(bytes)) as { code: number } };
  } catch {
    return { bytes };
  }
}

/** Entry names of a zip file, read from its central directory. */
function zipEntryNames(bytes: Uint8Array): string[] {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const end = bytes.length - 22;
  expect(view.getUint32(end, true)).toBe(0x06054b50);
  const names: string[] = [];
  let at = view.getUint32(end + 16, true);
  for (let i = 0; i < view.getUint16(end + 10, true); i += 1) {
    expect(view.getUint32(at, true)).toBe(0x02014b50);
    const nameLength = view.getUint16(at + 28, true);
    names.push(new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength)));
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return names;
}

const storageEnv = resolveEnvironment(settings, {
  serviceOrigin: window.__VANTU_RUNTIME__?.serviceOrigin ?? '',
});

const startsWith = (bytes: Uint8Array, text: string) =>
  new TextDecoder().decode(bytes.subarray(0, text.length)) === text;

describe('import and export', () => {
  let owner: TestUser;

  beforeAll(async () => {
    owner = await signInNewUser('import');
  });

  // A file in the form itself is covered by the service's own tests: under jsdom the page's
  // FormData cannot carry a file through the test runner's fetch.
  it('imports a file uploaded to storage first, named by its address, and says so on the event socket', async () => {
    const socket = io(inject('socketOrigin'), {
      ...EVENT_SOCKET_OPTIONS,
      forceNew: true,
      auth: { token: localStorage.getItem('token'), userId: owner.id, platform: 'web' },
    });
    const announced: unknown[] = [];
    socket.on('cardsImported', (result) => announced.push(result));
    await new Promise<void>((resolve) => socket.once('connect', resolve));
    expect(await dataOf(ImportBookmarkReady())).toBe(true);
    const bookmarks =
      '<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><p><DT><H3>Stored</H3><DL><p>' +
      '<DT><A HREF="https://stored.example/1">One</A><DT><A HREF="https://stored.example/2">Two</A>' +
      '</DL><p></DL><p>';
    const { key } = await uploadFile(
      {
        file: new File([bookmarks], 'importFile.html', { type: 'text/html' }),
        type: UploadFileType.ImportFile,
        bucketPrivate: false,
      },
      storageEnv,
    );
    const started = await dataOf(ImportBookmark({ url: getFileUrl({ key }, storageEnv) }));
    let progress = await dataOf(ImportBookmarkResult(started.taskId));
    for (let i = 0; !progress.over && i < 100; i += 1) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      progress = await dataOf(ImportBookmarkResult(started.taskId));
    }
    expect(progress).toMatchObject({ over: true, result: 'success' });
    expect(await dataOf(ExportBookmark())).toContain('HREF="https://stored.example/2"');
    await expect.poll(() => announced).toEqual([{ imported: 2 }]);
    socket.disconnect();
  });

  it('refuses an address on another host, and reports unknown tasks', async () => {
    const foreign = await envelopeOf(
      ImportBookmark({ url: 'https://storage.example/files/image/importFile.html' }),
    );
    expect(foreign.code).toBe(400);
    expect(await codeOfReply(ImportBookmarkResult('999999'))).toBe(404);
  });

  it('exports the library as a bookmark file with its folders, escaped', async () => {
    const travel = await dataOf(createFolder('Travel & <maps>'));
    const japan = await dataOf(createFolder('Japan', travel.groupId));
    await saveCard({
      targetURL: 'https://kyoto.example/?a=1&b=2',
      title: '京都',
      groupId: japan.groupId,
    });
    await saveCard({ targetURL: 'https://top.example/', title: 'Top' });
    const file = await dataOf(ExportBookmark());
    expect(file).toMatch(/^<!DOCTYPE NETSCAPE-Bookmark-file-1>/);
    expect(file).toContain('<H3>Travel &amp; &lt;maps&gt;</H3>');
    expect(file).toContain('HREF="https://kyoto.example/?a=1&amp;b=2"');
    // Japan's list sits inside Travel's, after its heading.
    expect(file.indexOf('<H3>Japan</H3>')).toBeGreaterThan(file.indexOf('Travel &amp;'));
    expect(file.indexOf('京都')).toBeGreaterThan(file.indexOf('<H3>Japan</H3>'));
  });

  it('e-mails the library export three times a day', async () => {
    expect(await dataOf(getDailyExportCount())).toBe(0);
    for (let i = 0; i < 3; i += 1) {
      expect(await codeOfReply(ExportBookmarkWithEmail('me@example.org'))).toBe(200);
    }
    expect(await codeOfReply(ExportBookmarkWithEmail('me@example.org'))).toBe(-9003);
    expect(await dataOf(getDailyExportCount())).toBe(3);
  });

  describe('content of cards', () => {
    let article: Card;
    let memo: Card;

    beforeAll(async () => {
      article = await saveCard({
        targetURL: 'https://example.org/article',
        title: 'On tides',
        content: '<h2>Moon</h2><p>Tides <b>rise</b>.</p><script>alert(1)</script>',
      });
      memo = await saveCard({ type: 2, title: '笔记', content: '潮水每天涨两次' });
    });

    it('copies content as text, Markdown and HTML', async () => {
      const engineIds = [article.userSearchEngineID, memo.userSearchEngineID];
      const copy = (type: 'text' | 'md' | 'html') =>
        dataOf(ExportBookmarkContentText({ engineIds, type, snap: false }));
      expect(await copy('md')).toContain('## Moon');
      expect(await copy('md')).toContain('**rise**');
      expect(await copy('text')).toContain('潮水每天涨两次');
      const html = await copy('html');
      expect(html).toContain('<h2>Moon</h2>');
      expect(html).not.toContain('<script');
    });

    it('exports one card as a PDF and several as a zip', async () => {
      const pdf = await exportedFile(
        ExportBookmarkContentFile({
          engineIds: [memo.userSearchEngineID],
          type: 'pdf',
          snap: false,
          compressed: false,
        }),
      );
      expect(pdf.bytes && startsWith(pdf.bytes, '%PDF')).toBe(true);

      const zip = await exportedFile(
        ExportBookmarkContentFile({
          engineIds: [article.userSearchEngineID, memo.userSearchEngineID],
          type: 'md',
          snap: false,
          compressed: true,
        }),
      );
      expect(zipEntryNames(zip.bytes ?? new Uint8Array())).toEqual(['On tides.md', '笔记.md']);
    });

    it('answers a failed file export with an envelope, never a file', async () => {
      const snapshot = await exportedFile(
        ExportBookmarkContentFile({
          engineIds: [article.userSearchEngineID],
          type: 'html',
          snap: true,
          compressed: false,
        }),
      );
      expect(snapshot.failure?.code).toBe(404);

      await signInNewUser('import-stranger');
      const foreign = await exportedFile(
        ExportBookmarkContentFile({
          engineIds: [article.userSearchEngineID],
          type: 'text',
          snap: false,
          compressed: false,
        }),
      );
      expect(foreign.failure?.code).toBe(404);
      await signInAs(owner);
    });

    it('exports marks as a file', async () => {
      const { mark } = await dataOf(
        createMark({
          cardId: article.userSearchEngineID,
          startParentIndex: 1,
          startParentTagName: 'P',
          startTextOffset: 0,
          endParentIndex: 1,
          endParentTagName: 'P',
          endTextOffset: 5,
          text: 'Tides <rise>',
          seq: 0,
          links: [],
          colorType: 1,
          type: 0,
        }),
      );
      const html = await exportedFile(exportMarksFile([mark.markID], 'html', false));
      const text = new TextDecoder().decode(html.bytes);
      expect(text).toContain('Tides &lt;rise&gt;');
      expect(text).toContain('<title>On tides</title>');

      const pdf = await exportedFile(exportMarksFile([mark.markID], 'pdf', false));
      expect(pdf.bytes && startsWith(pdf.bytes, '%PDF')).toBe(true);
    });
  });
});
