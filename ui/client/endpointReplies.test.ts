import { afterEach, describe, expect, it } from 'vitest';
import { clearToasts, fakeService } from '../test/api';
import * as api from './index';

const LEGACY = 'a'.repeat(32);
const envelope = (data: unknown, extra: object = {}) => ({
  body: { code: 200, message: '', data, ...extra },
});

afterEach(clearToasts);

describe('legacy ids', () => {
  it.each([
    ['card', () => api.getBookmark(LEGACY), '/v4/bookmark/detail?bookmarkId=new-1'],
    ['mark', () => api.getMark(LEGACY), '/search_engine/mark/new-1'],
  ])('a legacy %s id is mapped before the call', async (type, call, detail) => {
    const sent = fakeService((request) =>
      request.url.includes('/idMap/') ? envelope('new-1') : envelope({ ok: true }),
    );
    const reply = await call();
    expect(sent.map((request) => request.url.replace(/^.*\/c\/api/, ''))).toEqual([
      `/idMap/newId?oldId=${LEGACY}&type=${type}`,
      detail,
    ]);
    expect(reply.data.data).toEqual({ ok: true });
  });

  it('a failed mapping is the reply, and the detail is never asked for', async () => {
    const sent = fakeService(() => ({ body: { code: -2004, message: 'gone', data: null } }));
    const reply = await api.getBookmark(LEGACY);
    expect(sent).toHaveLength(1);
    expect(api.codeOf(reply)).toBe(-2004);
  });
});

describe('mark replies', () => {
  const norm = {
    markId: 'm1',
    cardId: 'c1',
    index: 3,
    colorType: 2,
    card: { cardId: 'c1', url: 'https://a.example/', title: 'A' },
  };

  it.each([
    ['by date', () => api.getMarksByDate({ asc: false })],
    ['query', () => api.getMarks({ asc: false, orderType: 3, page: 1 })],
  ])('the %s list lifts its totals and renames each mark', async (_, call) => {
    fakeService(() => envelope({ list: [norm], totalCounts: 41, pageCount: 3 }));
    const { data } = await call();
    expect(data).toMatchObject({ code: 200, totalCounts: 41, pageCount: 3 });
    expect(data.data).toEqual([
      {
        markID: 'm1',
        userSearchEngineID: 'c1',
        seq: 3,
        colorType: 2,
        searchEngine: { userSearchEngineID: 'c1', targetURL: 'https://a.example/', title: 'A' },
      },
    ]);
  });

  it("one mark arrives renamed like the lists' marks, with its card", async () => {
    fakeService(() => envelope(norm));
    const { data } = await api.getMark('1234567890123456789');
    expect(data.data).toEqual({
      markID: 'm1',
      userSearchEngineID: 'c1',
      seq: 3,
      colorType: 2,
      searchEngine: { userSearchEngineID: 'c1', targetURL: 'https://a.example/', title: 'A' },
    });
  });

  it.each([
    ['an empty list', envelope({ list: [], totalCounts: 0 }), [], 0],
    ['a failure', { body: { code: -1, message: 'no', data: null } }, null, undefined],
  ])('a mark list with %s', async (_, answer, list, total) => {
    fakeService(() => answer);
    const { data } = await api.getMarksByDate({ asc: true });
    expect(data.data).toEqual(list);
    expect(data.totalCounts).toBe(total);
  });

  it('the reader gets new and loaded marks under its own field names', async () => {
    fakeService((request) =>
      request.method === 'POST'
        ? envelope({ mark: norm })
        : envelope({ content: '<p>x</p>', marks: [norm] }),
    );
    const created = await api.createMark({} as api.NewMark);
    const loaded = await api.getCardContentWithMarks('c1');
    for (const mark of [created.data.data.mark, loaded.data.data.marks[0]]) {
      expect(mark).toMatchObject({ markID: 'm1', engineID: 'c1', seq: 3 });
      expect(mark).not.toHaveProperty('markId');
    }
    expect(loaded.data.data.content).toBe('<p>x</p>');
  });
});

describe('replies of one kind', () => {
  it('only the newest of two quick previews is answered', async () => {
    fakeService((request) =>
      request.url.includes('filterCondition=0') ? 'hang' : envelope(['card']),
    );
    const form = { name: 'Reading', types: [], keywords: [], filterCondition: 0 } as const;
    const first = api.previewSmartFolder(form);
    const second = api.previewSmartFolder({ ...form, filterCondition: 1 });
    await expect(first).rejects.toSatisfy(api.isCancelled);
    expect((await second).data.data).toEqual(['card']);
  });

  it('a file export resolves with the bytes', async () => {
    fakeService(() => ({ body: 'PDF-bytes' }));
    const reply = await api.ExportBookmarkContentFile({
      engineIds: ['c1'],
      type: 'pdf',
      snap: false,
      compressed: false,
    });
    // The body stays bytes: not parsed, not taken for an envelope.
    expect(await reply.data.text()).toBe('"PDF-bytes"');
  });

  it.each([
    ['a file in the form', { file: new File(['<dl>'], 'bookmarks.html') }, 'uploadFile'],
    ['a stored file by address', { url: 'https://file.example/importFile.html' }, 'url'],
  ])('import sends %s', async (_, source, field) => {
    const sent = fakeService(() => envelope({ over: false, taskId: 't1' }));
    await api.ImportBookmark(source);
    expect(sent[0].url).toMatch(/\/c\/api\/v2\/bookmark\/import$/);
    expect([...sent[0].form!.keys()]).toEqual([field]);
    const value = sent[0].form!.get(field);
    if (value instanceof File) expect(value.name).toBe('bookmarks.html');
    else expect(value).toBe('https://file.example/importFile.html');
  });

  it('import refuses a file over 10 MiB without asking the service', async () => {
    const sent = fakeService(() => envelope(null));
    const big = new File([new Uint8Array(api.IMPORT_FILE_LIMIT + 1)], 'big.html');
    await expect(api.ImportBookmark({ file: big })).rejects.toThrow(/10 MiB/);
    expect(sent).toHaveLength(0);
  });
});
