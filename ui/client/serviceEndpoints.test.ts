import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { setLanguage } from '../presentation/i18n/translate';
import {
  clearToasts,
  expectRequest,
  fakeService,
  shownToasts,
  type RequestCase,
} from '../test/api';
import * as api from './index';

beforeAll(() => {
  setLanguage('en');
  api.httpClient.install({ baseURL: api.apiBaseURL() });
});
afterEach(clearToasts);

describe('share, insight, integration and upload-address requests', () => {
  it.each<RequestCase>([
    // file storage
    [
      'Qiniu token',
      () => api.getQiniuToken('a b.pdf', api.UploadFileType.BookmarkFile),
      'GET /qiniu/token',
      { bucketPrivate: 'true', fileName: 'a b.pdf', type: '0' },
    ],
    [
      'Qiniu token for the public bucket',
      () => api.getQiniuToken('c.png', api.UploadFileType.CoverImage, false),
      'GET /qiniu/token',
      { bucketPrivate: 'false', fileName: 'c.png', type: '1' },
    ],
    [
      'S3 address',
      () => api.getS3UploadAddress('s.html', api.UploadFileType.Snapshot),
      'GET /s3/generatePresignedUrl',
      { fileName: 's.html', type: '2' },
    ],
    [
      'remote image key, encoded once before the query encoding',
      () => api.getRemoteImageKey('https://a.example/i.png?x=1&y=2'),
      'GET /search_engine/qiniu/key',
      { url: 'https%3A%2F%2Fa.example%2Fi.png%3Fx%3D1%26y%3D2' },
    ],
    ['change poll', () => api.getSyncReady(), 'GET /bookmark/syncReady', {}],
    // sharing
    ['shared page', () => api.getSharePage('n1'), 'GET /share/page', { name: 'n1' }],
    [
      'share detail of a card',
      () => api.getUnishareLinkDetail({ engineId: 'c1' }),
      'GET /unishare/detail',
      { engineId: 'c1' },
    ],
    [
      'share detail of a mark',
      () => api.getUnishareLinkDetail({ markId: 'm1' }),
      'GET /unishare/detail',
      { markId: 'm1' },
    ],
    [
      'new share link starts without highlights and notes',
      () =>
        api.operateUnishareLink(
          { engineId: 'c1' },
          { type: api.UnishareType.Link, allowAccess: true, created: true },
        ),
      'POST /unishare/operate',
      { engineId: 'c1', allowAccess: 'true', type: '2', showHighlight: 'false', showNote: 'false' },
    ],
    [
      'share access off',
      () =>
        api.operateUnishareLink(
          { markId: 'm1' },
          { type: api.UnishareType.Image, allowAccess: false },
        ),
      'POST /unishare/operate',
      { markId: 'm1', allowAccess: 'false', type: '1' },
    ],
    [
      'share preview',
      () => api.getUnishareLinkPreview({ name: 'n1' }),
      'GET /unishare/preview',
      { name: 'n1' },
    ],
    ['share collect', () => api.collectUnishare('n1'), 'POST /unishare/collect', { name: 'n1' }],
    [
      'share highlights off',
      () =>
        api.operateUnishareLink(
          { engineId: 'c1' },
          { type: api.UnishareType.Link, allowAccess: true, showHighlight: false, showNote: false },
        ),
      'POST /unishare/operate',
      { engineId: 'c1', allowAccess: 'true', type: '2', showHighlight: 'false', showNote: 'false' },
    ],
    ['share list', () => api.listUnishareLinks(), 'GET /unishare/list', {}],
    ['share delete', () => api.deleteUnishareLink('n1'), 'POST /unishare/delete', { name: 'n1' }],
    // insight
    ['insight', () => api.getInsight('c/1'), 'GET /card/insight/c%2F1', {}],
    ['generate', () => api.generateInsight('c1'), 'POST /card/insight/generate/c1', {}],
    ['summary read', () => api.readSummary('c1'), 'POST /v2/card/insight/read/c1', {}],
    ['rate', () => api.rateInsight('c1', 1), 'POST /v2/card/insight/rate/c1', { rate: '1' }],
    ['clear rate', () => api.rateInsight('c1'), 'POST /v2/card/insight/rate/c1', {}],
    ['more Q&A', () => api.getMoreQas('c1'), 'GET /card/insight/moreQas/c1', {}],
    ['AI language', () => api.getPreferredAILanguage(), 'GET /settings/ai/language', {}],
    [
      'AI language change',
      () => api.updatePreferredAILanguage('English'),
      'POST /settings/ai/language/update',
      { aiLanguage: 'English' },
    ],
    // reader custom actions
    ['actions', () => api.getCustomActions(), 'GET /userDefineAPI/list', {}],
    [
      'new action, trimmed',
      () =>
        api.createCustomAction({
          name: ' Log ',
          url: ' app://x?u={url} ',
          coverType: 1,
          coverContent: '🔗',
        }),
      'POST /userDefineAPI/new',
      { name: 'Log', url: 'app://x?u={url}', type: '1', coverType: '1', coverContent: '🔗' },
    ],
    [
      'action rename',
      () => api.updateCustomAction({ id: 'a1', name: ' New ' }),
      'POST /userDefineAPI/update',
      { id: 'a1', name: 'New' },
    ],
    ['action delete', () => api.deleteCustomAction('a1'), 'POST /userDefineAPI/delete/a1', {}],
    [
      'action order',
      () => api.sortCustomActions(['a2', 'a1']),
      'POST /userDefineAPI/sort',
      { ids: 'a2,a1' },
    ],
    [
      'action run',
      () => api.runCustomAction('app://x?u={url}', 'c1'),
      'POST /userDefineAPI/action/value',
      { url: 'app://x?u={url}', userSearchEngineID: 'c1' },
    ],
    // onboarding and guides
    [
      'onboarding state',
      () => api.onboarding.getOnboardingState(),
      'POST /onboarding/visit',
      { platform: 'web' },
    ],
    [
      'recommended articles',
      () => api.onboarding.getOnboardingArticles(),
      'GET /card/article/recommend',
      {},
    ],
    [
      'save recommended articles',
      () => api.onboarding.saveRecommendArticles({ cardIds: ['c1', 'c2'], groupId: 'g1' }),
      'POST /card/article/recommend/save',
      { groupId: 'g1', cardIds: 'c1,c2' },
    ],
    ['guides', () => api.getUserGuides('zh'), 'GET /guide/list', { type: 'Web', lang: 'zh' }],
    // e-mail saving
    [
      'mail settings',
      () => api.getMailSettings(),
      'GET /v2/user/mail/settings/info',
      { tagDetail: 'true' },
    ],
    [
      'mail target folder',
      () => api.updateMailSettings({ groupId: 'g1' }),
      'POST /v2/user/mail/settings/operate',
      { tagDetail: 'true', groupId: 'g1' },
    ],
    [
      'mail default tags as JSON text',
      () => api.updateMailSettings({ linkedTagNames: [{ name: 'a', link: { name: 'b' } }] }),
      'POST /v2/user/mail/settings/operate',
      { tagDetail: 'true', linkedTagNames: '[{"name":"a","link":{"name":"b"}}]' },
    ],
    [
      'mail switch',
      () => api.updateMailSettings({ open: false }),
      'POST /v2/user/mail/settings/operate',
      { tagDetail: 'true', open: 'false' },
    ],
    // parsing site lists
    ['always list', () => api.getArticleSites(true), 'GET /articleSite/list', { allow: 'true' }],
    ['never list', () => api.getArticleSites(false), 'GET /articleSite/list', { allow: 'false' }],
    [
      'new domain without a scheme',
      () => api.addArticleSite({ type: 1, url: ' a.example ', allow: true }),
      'POST /articleSite/new',
      { type: '1', url: 'https://a.example', allow: 'true' },
    ],
    [
      'new address with its scheme',
      () => api.addArticleSite({ type: 2, url: 'http://a.example/p', allow: false }),
      'POST /articleSite/new',
      { type: '2', url: 'http://a.example/p', allow: 'false' },
    ],
    ['site delete', () => api.deleteArticleSite('s1'), 'POST /articleSite/delete/s1', {}],
    // Notion
    ['Notion address', () => api.getNotionAuth(), 'GET /notion/auth', {}],
    ['Notion state', () => api.getNotionSyncInfo(), 'GET /notionSync/info', {}],
    ['Notion databases', () => api.getNotionDatabases(), 'GET /notionSync/database', {}],
    [
      'Notion cards, everything',
      () =>
        api.bindNotionCollections(
          { databaseId: 'd1', databaseName: 'Cards', reset: false },
          { syncAll: true },
        ),
      'POST /notionSync/collection/database/bindAndSync',
      { databaseId: 'd1', databaseName: 'Cards', reset: 'false', syncAll: 'true' },
    ],
    [
      'Notion cards, starred and folders',
      () =>
        api.bindNotionCollections(
          { databaseId: 'd1', databaseName: 'Cards', reset: true },
          { syncAll: false, folderIds: ['g1', 'star', 'g2'] },
        ),
      'POST /notionSync/collection/database/bindAndSync',
      {
        databaseId: 'd1',
        databaseName: 'Cards',
        reset: 'true',
        starTarget: 'true',
        groupIds: 'g1,g2',
        syncAll: 'false',
      },
    ],
    [
      'Notion selection, starred only',
      () => api.updateNotionCollectionSettings({ syncAll: false, folderIds: ['star'] }),
      'POST /notionSync/collection/settings',
      { starTarget: 'true', groupIds: '', syncAll: 'false' },
    ],
    [
      'Notion selection, everything',
      () => api.updateNotionCollectionSettings({ syncAll: true }),
      'POST /notionSync/collection/settings',
      { syncAll: 'true' },
    ],
    [
      'Notion marks',
      () => api.bindNotionAnnotations({ databaseId: 'd2', databaseName: 'Marks', reset: false }),
      'POST /notionSync/annotation/database/bindAndSync',
      { databaseId: 'd2', databaseName: 'Marks', reset: 'false' },
    ],
    ['Notion disconnect', () => api.cancelNotionSync(), 'POST /notionSync/cancel', {}],
    // Readwise
    ['Readwise state', () => api.getReadwiseSyncInfo(), 'GET /readwiseSync/info', {}],
    [
      'Readwise connect',
      () => api.bindReadwise('rw-token'),
      'POST /readwiseSync/bindAndSync',
      { token: 'rw-token' },
    ],
    ['Readwise disconnect', () => api.unbindReadwise(), 'POST /readwiseSync/token/unbind', {}],
    ['Readwise reset', () => api.resetReadwiseSync(), 'POST /readwiseSync/reset', {}],
  ])('%s', expectRequest);
});

describe('reader custom actions', () => {
  it('an address without "://" is refused before asking the service', async () => {
    const sent = fakeService(() => ({ body: { code: 200, data: 'x' } }));
    expect(await api.runCustomAction('mailto:me@a.example', 'c1')).toBeUndefined();
    expect(sent).toEqual([]);
    expect(shownToasts()).toEqual([['error', 'Malformed URL']]);
  });

  it.each([
    [
      { code: 200, message: '', data: 'app://x?u=https%3A%2F%2Fa.example' },
      'app://x?u=https%3A%2F%2Fa.example',
      [],
    ],
    [{ code: -3015, message: '', data: null }, undefined, [['error', 'Malformed URL Scheme']]],
  ])('running an action answered %j', async (body, address, toasts) => {
    fakeService(() => ({ body }));
    expect(await api.runCustomAction('app://x?u={url}', 'c1')).toBe(address);
    expect(shownToasts()).toEqual(toasts);
  });

  it.each([
    ['refused', { body: { code: -1, message: '' } }],
    ['unreachable', { status: 502 }],
  ])('a %s new order says so and reports false', async (_, reply) => {
    fakeService(() => reply);
    expect(await api.sortCustomActions(['a1'])).toBe(false);
    expect(shownToasts().slice(-1)).toEqual([['error', 'Failed to sort custom actions']]);
  });
});

describe('Notion authorisation address', () => {
  it.each([
    [
      { url: 'https://cn.vantu.example/notion/consent' },
      'https://cn.vantu.example/notion/consent',
      [],
    ],
    [{ url: '' }, undefined, [['error', 'Failed to get Notion OAuth URL']]],
    [null, undefined, [['error', 'Failed to get Notion OAuth URL']]],
  ])('reply data %j', async (data, url, toasts) => {
    fakeService(() => ({ body: { code: 200, message: '', data } }));
    expect(await api.notionAuthURL()).toBe(url);
    expect(shownToasts()).toEqual(toasts);
  });
});
