import { afterEach, describe, expect, it } from 'vitest';
import { clearToasts, fakeService, type SentRequest } from '../test/api';
import * as api from './index';

const CARDS = '[{"userSearchEngineID":"c1"},{"userSearchEngineID":"c2"}]';
const ok = { body: { code: 200, message: '', data: null } };

/** What the service saw: method and path below the API base, and the decoded query or form. */
function seen(request: SentRequest) {
  const url = new URL(request.url);
  const fields = request.method === 'GET' ? url.searchParams : new URLSearchParams(request.body);
  return {
    route: `${request.method} ${url.pathname.replace(/^\/c\/api/, '')}`,
    fields: Object.fromEntries(fields),
    cancelKey: request.headers.cancelKey,
  };
}

afterEach(clearToasts);

const smartForm: api.SmartFolderForm = {
  name: '  Reading ',
  types: [-2],
  keywords: [
    { keyword: 'rust', filterType: 6 },
    { keyword: '  ', filterType: 0 },
  ],
  filterCondition: 1,
  showStarTarget: 1,
};
const smartFields = {
  name: 'Reading',
  keywords: '[{"keyword":"rust","filterType":6}]',
  filters: '0',
  articleState: '1',
  filterCondition: '1',
  showMark: '0',
  showStarTarget: '1',
  showUnread: '0',
  createTimeIntervalType: '0',
};

describe('requests', () => {
  it.each<[string, () => Promise<unknown>, string, Record<string, string>, string?]>([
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
    // folders
    ['folders', () => api.getFolders(), 'GET /v2/group/my', {}],
    ['archived folders', () => api.getFolders(true), 'GET /v2/group/my', { archiving: 'true' }],
    ['top-level folder', () => api.createFolder('News'), 'POST /group/new', { groupName: 'News' }],
    [
      'nested folder',
      () => api.createFolder('News', 'g1'),
      'POST /group/new',
      { groupName: 'News', parentGroupId: 'g1' },
    ],
    [
      'folder icon, without the client-only preview',
      () =>
        api.updateFolder({
          groupId: 'g1',
          coverType: -1,
          vantuTempIcon: { coverType: 1 },
        } as Parameters<typeof api.updateFolder>[0]),
      'POST /group/update',
      { groupId: 'g1', coverType: '-1' },
    ],
    ['delete folder with cards', () => api.deleteFolder('g1'), 'POST /group/delete/g1', {}],
    [
      'delete folder only',
      () => api.deleteFolderKeepCards('g1'),
      'POST /group/moveSearchEnginesOut/g1',
      {},
    ],
    [
      'move to the top level',
      () =>
        api.moveFolders(
          [
            { groupId: 'g2', parentGroupId: null },
            { groupId: 'g1', parentGroupId: null },
          ],
          [{ groupId: 'g3', parentGroupId: 'g9' }],
        ),
      'POST /group/move/another',
      {
        toGroups: '[{"groupId":"g2","parentGroupId":null},{"groupId":"g1","parentGroupId":null}]',
        fromGroups: '[{"groupId":"g3","parentGroupId":"g9"}]',
      },
    ],
    [
      'reorder under the same parent',
      () => api.moveFolders([{ groupId: 'g1', parentGroupId: 'g9' }]),
      'POST /group/move/another',
      { toGroups: '[{"groupId":"g1","parentGroupId":"g9"}]' },
    ],
    // icons
    ['icon classes', () => api.getIconClasses(), 'GET /icon/class/list', {}],
    [
      'icon search',
      () => api.searchIcons({ keyword: 'cat' }),
      'GET /icon/content/search',
      { keyword: 'cat' },
      '/api/icon/content/search',
    ],
    // tags
    ['tags', () => api.ReadTags(), 'GET /v2/tag/list', {}],
    ['recent tags', () => api.getRecentTags(), 'GET /tag/use/recent', {}],
    [
      'new tag, empty segments dropped',
      () => api.createTag('a//b/'),
      'POST /v2/tag/new',
      { linkedName: 'a/b' },
    ],
    [
      'new tag inside a parent',
      () => api.createTag('c', 't1'),
      'POST /v2/tag/new',
      { linkedName: 'c', parentId: 't1' },
    ],
    ['rename tag', () => api.UpdateTag('t1', 'New'), 'POST /tag/update', { id: 't1', name: 'New' }],
    ['delete tag', () => api.DeleteTag('t1'), 'POST /tag/delete/t1', {}],
    ['delete tags', () => api.removeTags(['t1', 't2']), 'POST /tags/delete', { ids: 't1,t2' }],
    [
      'merge tags',
      () => api.mergeTags('t1', ['t2', 't3']),
      'POST /tag/merge',
      { mergedTagId: 't1', mergeTagIds: 't2,t3' },
    ],
    [
      'move tags under a tag',
      () => api.moveTags(['t2', 't3'], 't1'),
      'POST /tag/move',
      { moveTagIds: 't2,t3', movedTagId: 't1' },
    ],
    [
      'move tags to the top level',
      () => api.moveTags(['t2']),
      'POST /tag/move',
      { moveTagIds: 't2' },
    ],
    [
      'sort a tag',
      () => api.sortTag({ sourceTagId: 't2', targetParentId: 't1', targetPriorBrotherId: 't3' }),
      'POST /tag/sort',
      { sourceTagId: 't2', targetParentId: 't1', targetPriorBrotherId: 't3' },
    ],
    [
      'drop a tag on "untagged"',
      () => api.sortTag({ sourceTagId: 't2' }),
      'POST /tag/sort',
      { sourceTagId: 't2' },
    ],
    // marks
    [
      'marks by date',
      () =>
        api.getMarksByDate({
          asc: false,
          lastMarkId: 'm9',
          filters: [0],
          isArticle: false,
          colorTypes: [1, 3],
          fieldType: 0,
          engineID: 'c1',
          keyword: 'k',
        }),
      'GET /norm/mark/list',
      {
        asc: 'false',
        lastMarkId: 'm9',
        filters: '0',
        isArticle: 'false',
        colorTypes: '1,3',
        fieldType: '0',
        engineID: 'c1',
        keyword: 'k',
      },
    ],
    [
      'marks query',
      () => api.getMarks({ asc: true, orderType: 2, page: 2, colorTypes: [], fieldType: -1 }),
      'GET /norm/mark/list/query',
      { asc: 'true', orderType: '2', page: '2', colorTypes: '' },
    ],
    ['mark count', () => api.getMarkCount(), 'GET /mark/count', {}],
    [
      'latest marked cards',
      () => api.getLatestMarkedBookmarks(),
      'GET /mark/search_engine/latest',
      {},
    ],
    [
      'one mark',
      () => api.getMark('1234567890123456789'),
      'GET /search_engine/mark/1234567890123456789',
      {},
    ],
    [
      'new media mark',
      () =>
        api.createMark({
          cardId: 'c1',
          startParentIndex: 3,
          startParentTagName: 'P',
          startTextOffset: 0,
          endParentIndex: 4,
          endParentTagName: 'P',
          endTextOffset: 7,
          text: '',
          seq: 2,
          links: ['https://a.example/'],
          colorType: 1,
          type: 1,
          url: 'https://a.example/i.png',
          ratio: 1.5,
          isPrivate: false,
        }),
      'POST /articleMark/new',
      {
        cardId: 'c1',
        startParentIndex: '3',
        startParentTagName: 'P',
        startTextOffset: '0',
        endParentIndex: '4',
        endParentTagName: 'P',
        endTextOffset: '7',
        text: '',
        seq: '2',
        links: '["https://a.example/"]',
        colorType: '1',
        type: '1',
        url: 'https://a.example/i.png',
        ratio: '1.5',
        isPrivate: 'false',
      },
    ],
    [
      'keep an AI suggestion',
      () => api.updateMark({ markID: 'm1', colorType: 2, sourceType: 2 }),
      'POST /mark/update',
      { markID: 'm1', colorType: '2', sourceType: '2' },
    ],
    [
      'annotate',
      () => api.updateMark({ markID: 'm1', colorType: 2, sourceType: 0, noteText: 'why' }),
      'POST /mark/update',
      { markID: 'm1', colorType: '2', sourceType: '0', noteText: 'why' },
    ],
    [
      'recolour marks',
      () => api.updateMarksColor(['m1', 'm2'], 4),
      'POST /marks/color/update',
      { ids: 'm1,m2', colorType: '4' },
    ],
    ['delete mark', () => api.deleteMark('m1'), 'POST /mark/delete/m1', {}],
    ['delete marks', () => api.deleteMarks(['m1', 'm2']), 'POST /marks/delete', { ids: 'm1,m2' }],
    [
      'marks as text',
      () => api.exportMarksText(['m1', 'm2'], 'html'),
      'POST /marks/export/text',
      { markIds: 'm1,m2', type: 'html' },
    ],
    [
      'marks as a file',
      () => api.exportMarksFile(['m1'], 'pdf', false),
      'POST /marks/export',
      { markIds: 'm1', type: 'pdf', compressed: 'false' },
    ],
    // smart folders
    ['smart folders', () => api.getSmartFolders(), 'GET /v2/aisearch/list', {}],
    [
      'new smart folder',
      () => api.createSmartFolder(smartForm),
      'POST /v2/aisearch/new',
      smartFields,
    ],
    [
      'edit a smart folder of all types without keywords',
      () => api.updateSmartFolder('s1', { ...smartForm, types: [-1, 2], keywords: [] }),
      'POST /v2/aisearch/update',
      { idStr: 's1', ...smartFields, keywords: '[]', filters: '', articleState: '0' },
    ],
    [
      'rename a smart folder',
      () => api.renameSmartFolder('s1', ' News '),
      'POST /v2/aisearch/update',
      { idStr: 's1', name: 'News' },
    ],
    [
      'smart folder icon',
      () => api.setSmartFolderIcon('s1', { coverType: 1, coverContent: '📚' }),
      'POST /v2/aisearch/update',
      { idStr: 's1', coverType: '1', coverContent: '📚' },
    ],
    ['delete smart folder', () => api.deleteSmartFolder('s1'), 'POST /aisearch/delete/s1', {}],
    [
      'sort smart folders',
      () => api.sortSmartFolders(['s2', 's1']),
      'POST /aisearch/sort',
      { aisearchStr: '[{"idStr":"s2"},{"idStr":"s1"}]' },
    ],
    [
      'preview',
      () => api.previewSmartFolder({ ...smartForm, types: [-2, -3, 4] }),
      'GET /search_engine/my/aisearch/preview',
      { ...smartFields, filters: '4,0', articleState: '0' },
      '/search_engine/my/aisearch/preview',
    ],
  ])('%s', async (_, call, route, fields, cancelKey) => {
    const sent = fakeService(() => ok);
    await call();
    expect(sent).toHaveLength(1);
    expect(seen(sent[0])).toEqual({ route, fields, cancelKey });
  });
});
