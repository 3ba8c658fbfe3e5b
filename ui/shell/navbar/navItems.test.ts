import { describe, expect, it } from 'vitest';
import { activeNavItem } from './navItems';

describe('the active navigation item', () => {
  it.each([
    ['/inbox', null, 'library'],
    ['/folder', null, 'library'],
    ['/smartfolder', null, 'library'],
    ['/search', null, 'library'],
    ['/search', 'tag', 'tags'],
    ['/tag', null, 'tags'],
    ['/tag/reading', null, 'tags'],
    ['/tagfilter', null, undefined],
    ['/tagfilter', 'collection', 'library'],
    ['/tagfilter', 'annotation', 'highlights'],
    ['/tagfilter', 'archive', 'archive'],
    ['/highlights/all', null, 'highlights'],
    ['/highlights/save/12', null, 'highlights'],
    ['/archive/all', null, 'archive'],
    ['/archive/folder', null, 'archive'],
    ['/settings/account', null, undefined],
    ['/inbox', 'nonsense', 'library'],
  ])('%s with navi=%s → %s', (path, navi, item) => {
    expect(activeNavItem(path, navi)).toBe(item);
  });
});
