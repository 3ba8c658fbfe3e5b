import { describe, it } from 'vitest';
import { expectRequest, type RequestCase } from '../test/api';
import * as api from './index';

const CARDS = '[{"userSearchEngineID":"c1"},{"userSearchEngineID":"c2"}]';

describe('card, list, recycle-bin, history, WeChat, import and export requests', () => {
  it.each<RequestCase>([
    // cards: lists
    [
      'list parameters, lists joined and fieldType -1 left out',
      () =>
        api.ReadBookmarksByDate({
          asc: false,
          lastBookmarkId: 'b9',
          filters: [1, 0],
          isArticle: true,
          fieldType: -1,
          tagId: ['t1', 't2'],
          archiving: false,
        }),
      'GET /v2/search_engine/my',
      {
        asc: 'false',
        lastBookmarkId: 'b9',
        filters: '1,0',
        isArticle: 'true',
        tagId: 't1,t2',
        archiving: 'false',
      },
    ],
    [
      'untagged sends an empty tagId',
      () => api.ReadBookmarks({ asc: true, orderType: 1, page: 2, tagId: [], fieldType: 1 }),
      'GET /v2/search_engine/query',
      { asc: 'true', orderType: '1', page: '2', tagId: '', fieldType: '1' },
    ],
    ['inbox by date', () => api.ReadInboxBookmarksByDate({}), 'GET /v2/search_engine/inbox', {}],
    ['inbox query', () => api.ReadInboxBookmarks({}), 'GET /v2/search_engine/inbox/query', {}],
    ['today by date', () => api.ReadRecentBookmarksByDate({}), 'GET /search_engine/today', {}],
    ['today query', () => api.ReadRecentBookmarks({}), 'GET /search_engine/today/query', {}],
    [
      'smart folder by date',
      () => api.ReadSmartFolderBookmarksByDate({ aisearchId: 's1' }),
      'GET /v2/search_engine/my/aisearch',
      { aisearchId: 's1' },
    ],
    [
      'smart folder query',
      () => api.ReadSmartFolderBookmarks({ aisearchId: 's1', page: 1 }),
      'GET /v2/search_engine/my/aisearch/query',
      { aisearchId: 's1', page: '1' },
    ],
    // cards: search
    [
      'full-text search',
      () => api.searchBookmarksFullText({ page: 3, keyword: 'a b' }),
      'GET /search',
      { page: '3', keyword: 'a b', size: '50' },
    ],
    [
      'relevance search',
      () => api.searchBookmarksByRelevance({ page: 1, keyword: 'k', filters: [2] }),
      'GET /card/search',
      { page: '1', filters: '2', pageSize: '50', keyword: 'k' },
    ],
    [
      'quick search',
      () => api.quickSearchBookmarks('k'),
      'GET /bookmark/search',
      { keyword: 'k', page: '1', pageSize: '20' },
      '/bookmark/search',
    ],
    ['search suggestions', () => api.getSearchSuggestions(), 'GET /search_engine/keyword/list', {}],
    // cards: one card
    ['detail', () => api.getBookmark('c1'), 'GET /v4/bookmark/detail', { bookmarkId: 'c1' }],
    [
      'content with marks, a path written without "/"',
      () => api.getCardContentWithMarks('c1'),
      'GET /card/content/withMarks',
      { cardId: 'c1' },
    ],
    [
      'suggested covers',
      () => api.getBookmarkSuggestCovers('c1'),
      'GET /search_engine/suggest/covers',
      { id: 'c1' },
    ],
    [
      'suggested tags',
      () => api.getBookmarkSuggestTags('c1'),
      'GET /search_engine/suggest/tags',
      { id: 'c1' },
    ],
    // cards: changes
    [
      'create with tag names and snapshot images',
      () =>
        api.CreateBookmark({
          type: 0,
          targetURL: 'https://a.example/x?y=1',
          needRefreshTitle: true,
          tagsStr: ['Reading', 'Books'],
          archiveImgs: [{ src: 'i.png' }],
        }),
      'POST /v2/search_engine/new',
      {
        type: '0',
        targetURL: 'https://a.example/x?y=1',
        needRefreshTitle: 'true',
        isTagNames: 'true',
        tagsStr: 'Reading,Books',
        archiveImgs: '[{"src":"i.png"}]',
      },
    ],
    [
      'create a memo sends only what it has',
      () => api.CreateBookmark({ type: 2, content: 'note' }),
      'POST /v2/search_engine/new',
      { type: '2', content: 'note' },
    ],
    [
      'a star-only update sends only the id and starTarget',
      () => api.UpdateBookmark({ userSearchEngineID: 'c1', starTarget: true }),
      'POST /v3/search_engine/update',
      { userSearchEngineID: 'c1', starTarget: 'true' },
    ],
    [
      'an update replacing the tags sends linked names as JSON text',
      () =>
        api.updateBookmarkV3({
          userSearchEngineID: 'c1',
          groupId: '',
          linkedTagNames: [{ name: 'Reading', link: { name: 'Books' } }],
        }),
      'POST /v3/search_engine/update',
      {
        userSearchEngineID: 'c1',
        groupId: '',
        linkedTagNames: '[{"name":"Reading","link":{"name":"Books"}}]',
      },
    ],
    [
      'star',
      () => api.StarBookmark(['c1', 'c2'], false),
      'POST /search_engines/updateToStarTarget',
      { starTarget: 'false', searchEngines: CARDS },
    ],
    [
      'archive',
      () => api.ArchiveBookmarkToAll(['c1', 'c2'], true),
      'POST /search_engines/updateToArchiving',
      { archiving: 'true', searchEngines: CARDS },
    ],
    [
      'move to a folder',
      () => api.MoveBookmarks('g1', ['c1', 'c2']),
      'POST /search_engines/moveToGroup/g1',
      { searchEngines: CARDS },
    ],
    [
      'batch tags with nothing to delete',
      () =>
        api.updateTagsForNameV2({
          searchEngineIds: ['c1', 'c2'],
          deleteTagIds: [],
          addLinkedTagNames: [{ name: 'a' }],
        }),
      'POST /v2/search_engines/updateTagsForName',
      { searchEngineIds: 'c1,c2', deleteTagIds: '', addLinkedTagNames: '[{"name":"a"}]' },
    ],
    [
      'delete one, the id kept to one path segment',
      () => api.DeleteBookmark('../x'),
      'POST /search_engine/delete/..%2Fx',
      {},
    ],
    [
      'delete several',
      () => api.DeleteBookmarks(['c1', 'c2']),
      'POST /search_engines/delete',
      { searchEngines: CARDS },
    ],
    [
      'collect a share',
      () => api.AddBookmarkFromShare('s-1'),
      'POST /search_engine/share/collect',
      { name: 's-1' },
    ],
    // cards: visits, duplicates, counts
    ['visit', () => api.VisitBookmark('c1'), 'POST /bookmarks/visit/c1', {}],
    [
      'visit several',
      () => api.VisitBookmarkByBatch(['c1', 'c2']),
      'POST /bookmarks/visitAll',
      { searchEngines: CARDS },
    ],
    [
      'duplicates by title',
      () => api.ReadDupLinkDetectList(1),
      'GET /v2/search_engine/duplicate',
      { type: '1', detail: 'true' },
    ],
    [
      'cards of a folder',
      () => api.getFolderBookmarks('g1'),
      'GET /group/search_engine/all',
      { groupId: 'g1' },
    ],
    ['library counts', () => api.getLibraryCounts(), 'GET /group/my/other', {}],
    ['archive count', () => api.getArchiveCount(), 'GET /search_engine/my/archive/count', {}],
    [
      'archived count of untagged cards',
      () => api.getArchivedCount({ tagId: '' }),
      'GET /search_engine/my/archiving/count',
      { tagId: '' },
    ],
    [
      'archived count of the inbox',
      () => api.getInboxArchivedCount(),
      'GET /search_engine/inbox/archiving/count',
      {},
    ],
    [
      'archived count of today',
      () => api.getTodayArchivedCount(),
      'GET /search_engine/today/archiving/count',
      {},
    ],
    [
      'archived count of a smart folder',
      () => api.getSmartFolderArchivedCount('s1'),
      'GET /search_engine/my/aisearch/archiving/count',
      { aisearchId: 's1' },
    ],
    ['statistics', () => api.getStatistics(), 'GET /v2/statistical', {}],
    // import and export
    ['import ready', () => api.ImportBookmarkReady(), 'GET /import/ready', {}],
    [
      'import progress',
      () => api.ImportBookmarkResult('t1'),
      'GET /importTask/progress',
      { taskId: 't1' },
    ],
    ['export', () => api.ExportBookmark(), 'POST /v2/bookmark/export', {}],
    [
      'export by e-mail',
      () => api.ExportBookmarkWithEmail('a@b.example'),
      'POST /v3/bookmark/export',
      { email: 'a@b.example' },
    ],
    ['exports today', () => api.getDailyExportCount(), 'GET /bookmark/export/today/count', {}],
    [
      'content as text',
      () => api.ExportBookmarkContentText({ engineIds: ['c1', 'c2'], type: 'md', snap: true }),
      'POST /search_engines/export/text',
      { engineIds: 'c1,c2', type: 'md', snap: 'true' },
    ],
    [
      'content as a file',
      () =>
        api.ExportBookmarkContentFile({
          engineIds: ['c1'],
          type: 'pdf',
          snap: false,
          compressed: true,
        }),
      'POST /search_engines/export',
      { engineIds: 'c1', type: 'pdf', snap: 'false', compressed: 'true' },
    ],
    // recycle bin
    [
      'recycle bin, page 1 by default',
      () => api.getRecycleBin(),
      'GET /search_engine/recycle/list',
      { page: '1' },
    ],
    [
      'recycle bin page',
      () => api.getRecycleBin(4),
      'GET /search_engine/recycle/list',
      { page: '4' },
    ],
    ['recover one', () => api.recoverBookmark('c1'), 'POST /search_engine/recycle/recover/c1', {}],
    [
      'recover several',
      () => api.recoverBookmarks(['c1', 'c2']),
      'POST /search_engines/recycle/recover',
      { searchEngines: CARDS },
    ],
    [
      'clean several',
      () => api.cleanBookmarks(['c1', 'c2']),
      'POST /search_engines/recycle/clean',
      { searchEngines: CARDS },
    ],
    ['empty the bin', () => api.cleanRecycleBin(), 'POST /search_engine/recycle/all/clean', {}],
    // visit history
    ['visit list', () => api.getVisitList(), 'GET /search_engine/visit/list', {}],
    ['clear visit list', () => api.cleanVisitList(), 'POST /search_engine/visit/clean', {}],
    ['cloud history', () => api.getCloudHistory(), 'GET /visitHistory/list', {}],
    [
      'search cloud history',
      () => api.searchCloudHistory('k'),
      'GET /visitHistory/search',
      { keyword: 'k' },
    ],
    ['clear cloud history', () => api.clearCloudHistory(), 'POST /visitHistory/clearAll', {}],
    // WeChat
    ['WeChat notice', () => api.getWechatNotice(), 'GET /wechat/notice', {}],
    [
      'change WeChat notice',
      () => api.changeWechatNotice({ open: true }),
      'POST /wechat/notice/change',
      { open: 'true' },
    ],
    ['WeChat folder', () => api.getWechatFolder(), 'GET /group/wechat', {}],
    [
      'change WeChat folder',
      () => api.changeWechatFolder({ groupId: 'g1' }),
      'POST /group/wechat/change',
      { groupId: 'g1' },
    ],
  ])('%s', expectRequest);
});
