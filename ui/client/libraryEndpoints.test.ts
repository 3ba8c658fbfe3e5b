import { describe, it } from 'vitest';
import { expectRequest, type RequestCase } from '../test/api';
import * as api from './index';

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
const previewFields = {
  keywords: '[{"keyword":"rust","filterType":6}]',
  filters: '0',
  articleState: '1',
  filterCondition: '1',
  showMark: '0',
  showStarTarget: '1',
  showUnread: '0',
  createTimeIntervalType: '0',
};
const smartFields = { name: 'Reading', ...previewFields };

describe('folder, icon, tag, mark and smart-folder requests', () => {
  it.each<RequestCase>([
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
      // The name is not part of the question: an unnamed form previews too.
      { ...previewFields, filters: '4,0', articleState: '0' },
      '/search_engine/my/aisearch/preview',
    ],
  ])('%s', expectRequest);
});
