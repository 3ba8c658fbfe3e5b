import { describe, expect, it } from 'vitest';
import { workspaceSections } from './workspaceSections';

describe("the workspace's menu and content by path", () => {
  it.each([
    ['/inbox', null, { menu: 'library', content: 'kplb卡片列表' }],
    ['/folder', null, { menu: 'library', content: 'kplb卡片列表' }],
    ['/search', null, { menu: 'library', content: 'ssjg搜索结果' }],
    // Deeper library paths keep the menu but have no list of their own.
    ['/inbox/extra', null, { menu: 'library', content: undefined }],
    ['/tag', null, { menu: 'tag', content: 'bqkp标签卡片' }],
    ['/tag/other', null, { menu: 'tag', content: undefined }],
    ['/tagfilter', 'annotation', { menu: 'highlights', content: 'ssjg搜索结果' }],
    ['/tagfilter', null, { menu: 'library', content: 'ssjg搜索结果' }],
    ['/highlights', null, { menu: 'highlights', content: undefined }],
    ['/highlights/all', null, { menu: 'highlights', content: 'hxlb划线列表' }],
    ['/highlights/save/42', null, { menu: 'highlights', content: 'hxlb划线列表' }],
    ['/archive', null, { menu: 'archive', content: undefined }],
    ['/archive/all', null, { menu: 'archive', content: 'gdkp归档卡片' }],
    ['/archive/folder', null, { menu: 'archive', content: 'gdkp归档卡片' }],
    ['/settings/deleted', null, { menu: 'settings', content: 'zjsc最近删除' }],
    ['/settings/vantu-ai', null, { menu: 'settings', content: 'VantuAI' }],
    ['/settings/unknown', null, {}],
  ])('%s (navi %s)', (path, navi, sections) => {
    expect(workspaceSections(path, navi)).toEqual(sections);
  });
});
