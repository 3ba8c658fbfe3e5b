import type { DragType } from '../../model/viewStores';
import { LIBRARY_PATHS } from '../layout/workspaceSections';

export type NavItemKey = 'library' | 'tags' | 'highlights' | 'archive';

/** A navigation item: where it leads, its label and icon, and what may be dropped on it. */
export interface NavItem {
  key: NavItemKey;
  link: string;
  label: string;
  icon: string;
  /** The drop-target name the card list's drag logic looks for. */
  dropTarget?: string;
  accepts: readonly DragType[];
}

export const NAV_ITEMS: readonly NavItem[] = [
  {
    key: 'library',
    link: '/inbox',
    label: 'sc收藏',
    icon: 'icon_nav_save',
    dropTarget: 'navbar-save',
    accepts: [null, 'bookmark'],
  },
  {
    key: 'tags',
    link: '/tag?id=untagged',
    label: 'bq标签',
    icon: 'icon_nav_tag',
    dropTarget: 'navbar-tag',
    accepts: [null, 'bookmark'],
  },
  {
    key: 'highlights',
    link: '/highlights/all',
    label: 'hx划线',
    icon: 'icon_nav_highlights',
    accepts: [],
  },
  {
    key: 'archive',
    link: '/archive/all',
    label: 'gd归档',
    icon: 'icon_nav_archive',
    dropTarget: 'navbar-archive',
    accepts: [null, 'bookmark'],
  },
];

const NAVI_ITEM: Record<string, NavItemKey> = {
  collection: 'library',
  tag: 'tags',
  annotation: 'highlights',
  archive: 'archive',
};

const under = (pathname: string, path: string) =>
  pathname === path || pathname.startsWith(`${path}/`);

/**
 * The active item. Routes that serve several areas (tag filter, search) say which with `navi`;
 * otherwise the path decides.
 */
export function activeNavItem(pathname: string, navi: string | null): NavItemKey | undefined {
  const byNavi = navi ? NAVI_ITEM[navi] : undefined;
  if (byNavi) return byNavi;
  if (LIBRARY_PATHS.some((path) => under(pathname, path))) return 'library';
  if (under(pathname, '/tag')) return 'tags';
  if (pathname.includes('/highlights')) return 'highlights';
  if (pathname.includes('/archive')) return 'archive';
  return undefined;
}
