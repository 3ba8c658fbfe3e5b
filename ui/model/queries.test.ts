import { describe, expect, it } from 'vitest';
import type { Insight } from '../client';
import { fakeService } from '../test/api';
import { archiveCountQuery, tagsQuery, trashedBookmarksInfiniteQuery } from './libraryQueries';
import { createQueryClient, type ArchiveCountSlug } from './queryCache';
import { insightPollInterval, syncInfoPollInterval } from './serviceQueries';

const ok = (data: unknown, extra: object = {}) => ({
  body: { code: 200, message: '', data, ...extra },
});
const asked = (url: string) => {
  const { pathname, searchParams } = new URL(url);
  return [pathname.replace(/^\/c\/api/, ''), Object.fromEntries(searchParams)];
};

describe('insight polling', () => {
  it.each<[Partial<Insight> | undefined, number | false]>([
    [undefined, false],
    [{ status: 0 }, 3000],
    [{ status: 1 }, false],
    [{ status: 2 }, false],
    [{ status: 3, summaryResult: 0, aiMarkResult: 5 }, 3000],
    [{ status: 3, summaryResult: 5, aiMarkResult: 0 }, 3000],
    [{ status: 3, summaryResult: 5, aiMarkResult: -1 }, false],
  ])('%j → %s', (insight, interval) => {
    expect(insightPollInterval(insight)).toBe(interval);
  });
});

describe('sync information polling', () => {
  it.each<[object | null, number]>([
    [null, 300_000],
    [{ collectionsLastSyncResult: 'success', annotationsLastSyncResult: null }, 300_000],
    [{ collectionsLastSyncResult: 'success', annotationsLastSyncResult: 'pending' }, 1500],
    [{ collectionsLastSyncResult: 'pending' }, 1500],
    [{ lastSyncResult: 'pending' }, 1500],
    [{ lastSyncResult: 'fail' }, 300_000],
  ])('%j → %s', (info, interval) => {
    expect(syncInfoPollInterval(info)).toBe(interval);
  });
});

describe('archived count by view', () => {
  it.each<[ArchiveCountSlug, string | undefined, string, Record<string, string>]>([
    ['inbox', undefined, '/search_engine/inbox/archiving/count', {}],
    ['all', undefined, '/search_engine/my/archiving/count', {}],
    ['starred', undefined, '/search_engine/my/archiving/count', { starTarget: 'true' }],
    ['today', undefined, '/search_engine/today/archiving/count', {}],
    ['smartfolder', 's1', '/search_engine/my/aisearch/archiving/count', { aisearchId: 's1' }],
    ['folder', 'g1', '/search_engine/my/archiving/count', { groupId: 'g1' }],
    ['tag', 't1', '/search_engine/my/archiving/count', { tagId: 't1' }],
    ['tag', 'untagged', '/search_engine/my/archiving/count', { tagId: '' }],
  ])('%s %s', async (slug, id, path, params) => {
    const sent = fakeService(() => ok(4));
    const count = await createQueryClient().fetchQuery(archiveCountQuery(slug, id));
    expect([count, ...asked(sent[0].url)]).toEqual([4, path, params]);
  });
});

describe('query defaults', () => {
  it('does not retry a failed query', async () => {
    const sent = fakeService(() => ({ body: { code: -1, message: 'down', data: null } }));
    await expect(createQueryClient().fetchQuery(tagsQuery())).rejects.toThrow('down');
    expect(sent).toHaveLength(1);
  });
});

describe('recycle bin pages', () => {
  it('asks for the next page only while fewer than pageCount are loaded', async () => {
    const sent = fakeService((request) => ok([{ id: asked(request.url)[1] }], { pageCount: 2 }));
    await createQueryClient().fetchInfiniteQuery({ ...trashedBookmarksInfiniteQuery(), pages: 3 });
    expect(sent.map((r) => (asked(r.url)[1] as Record<string, string>).page)).toEqual(['1', '2']);
  });
});
