import { matchPath } from 'react-router-dom';
import { SETTINGS_ENTRIES } from '../settingsMenu/settingsEntries';

/** The side menus of the workspace. */
export type SideMenu = 'library' | 'tag' | 'highlights' | 'archive' | 'settings';

/** What the workspace shows for a path: a side menu, and the main content's screen if any. */
export interface WorkspaceSections {
  menu?: SideMenu;
  /** The localisation key naming the content's screen. */
  content?: string;
}

export const LIBRARY_PATHS = [
  '/inbox',
  '/all',
  '/starred',
  '/today',
  '/smartfolder',
  '/folder',
  '/search',
];

const MENU_BY_NAVI: Record<string, SideMenu> = {
  collection: 'library',
  tag: 'tag',
  annotation: 'highlights',
  archive: 'archive',
};

const under = (pathname: string, path: string) =>
  pathname === path || pathname.startsWith(`${path}/`);

/** The workspace's inner tables: which side menu and content a path shows. */
export function workspaceSections(pathname: string, navi: string | null): WorkspaceSections {
  if (pathname === '/search') return { menu: 'library', content: 'ssjg搜索结果' };
  if (LIBRARY_PATHS.some((path) => under(pathname, path))) {
    return {
      menu: 'library',
      content: LIBRARY_PATHS.includes(pathname) ? 'kplb卡片列表' : undefined,
    };
  }
  if (under(pathname, '/tagfilter')) {
    return { menu: MENU_BY_NAVI[navi ?? ''] ?? 'library', content: 'ssjg搜索结果' };
  }
  if (under(pathname, '/tag')) {
    return { menu: 'tag', content: pathname === '/tag' ? 'bqkp标签卡片' : undefined };
  }
  if (under(pathname, '/highlights')) {
    const marks = pathname === '/highlights/all' || matchPath('/highlights/save/:id', pathname);
    return { menu: 'highlights', content: marks ? 'hxlb划线列表' : undefined };
  }
  if (under(pathname, '/archive')) {
    const cards = pathname === '/archive/all' || pathname === '/archive/folder';
    return { menu: 'archive', content: cards ? 'gdkp归档卡片' : undefined };
  }
  const setting = SETTINGS_ENTRIES.find((entry) => entry.path === pathname);
  return setting ? { menu: 'settings', content: setting.title } : {};
}

/** The content screens drawn by card lists (library, tag, archive, search and tag filter views). */
const CARD_LIST_SCREENS = new Set(['kplb卡片列表', 'bqkp标签卡片', 'gdkp归档卡片', 'ssjg搜索结果']);

/** The search and tag filter page: its result lists under tabs. */
export const isSearchScreen = (content: string | undefined) => content === 'ssjg搜索结果';

export const isCardListScreen = (content: string | undefined) =>
  content !== undefined && CARD_LIST_SCREENS.has(content);
