/** One site of the statistics lists: its home address, icon and how often it occurs. */
export interface SiteCount {
  homeURL: string;
  littleIcon: string;
  count: number;
}

export interface OverviewFigure {
  key: string;
  title: string;
  icon: string;
  value: number;
}

export interface KindCount {
  key: string;
  title: string;
  value: number;
  /** A CSS colour; the first kind's follows the appearance through a page variable. */
  colour: string;
}

export interface StatisticsView {
  overview: OverviewFigure[];
  kinds: KindCount[];
  total: number;
  savedSites: SiteCount[];
  visitedSites: SiteCount[];
}

const OVERVIEW = [
  ['existDays', 'ts天数', 'icon_today'],
  ['bookmarkCount', 'kp卡片', 'icon_all'],
  ['groupCount', 'wjj文件夹', 'icon_folder'],
  ['aisearchCount', 'znwjj智能文件夹', 'icon_smart_folder'],
  ['tagCount', 'bq标签', 'icon_nav_tag'],
  ['markCount', 'pz批注', 'icon_mark'],
  ['noteCharacterCount', 'bjzs笔记字数', 'icon_menu_edit'],
  ['visitBookmarkCount', 'fwcs访问次数', 'icon_history'],
] as const;

const KINDS = [
  ['bookmarkArticleCount', 'wz文章', 'var(--statistics-first-kind)'],
  ['bookmarkWebPageCount', 'wy网页', 'var(--color-theme)'],
  ['bookmarkCutCount', 'pd片段', '#25AEFB'],
  ['bookmarkShorthandCount', 'sj速记', '#FF7A00'],
  ['bookmarkImageCount', 'tp图片', '#FF54A6'],
  ['bookmarkAudioCount', 'yp音频', '#239622'],
  ['bookmarkVideoCount', 'sp视频', '#36CA35'],
  ['bookmarkFileCount', 'wj文件', '#7B4FD8'],
] as const;

/** A count as shown: a whole number of at least 0, 0 for anything else. */
function count(value: unknown): number {
  const number = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  return typeof number === 'number' && Number.isFinite(number) && number > 0
    ? Math.floor(number)
    : 0;
}

/** The sites of a list that have an address, most frequent first (ties keep their order). */
export function siteList(value: unknown): SiteCount[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter(
      (site): site is Record<string, unknown> =>
        typeof site === 'object' && site !== null && typeof site.homeURL === 'string',
    )
    .filter((site) => (site.homeURL as string).trim() !== '')
    .map((site) => ({
      homeURL: site.homeURL as string,
      littleIcon: typeof site.littleIcon === 'string' ? site.littleIcon : '',
      count: count(site.count),
    }))
    .sort((a, b) => b.count - a.count);
}

/**
 * The page's figures from the statistics record; a missing record (loading or failed) gives
 * zeros and no sites.
 */
export function statisticsView(record: Record<string, unknown> | undefined): StatisticsView {
  const data = record ?? {};
  const kinds = KINDS.map(([key, title, colour]) => ({
    key,
    title,
    value: count(data[key]),
    colour,
  }));
  return {
    overview: OVERVIEW.map(([key, title, icon]) => ({ key, title, icon, value: count(data[key]) })),
    kinds,
    total: kinds.reduce((sum, kind) => sum + kind.value, 0),
    savedSites: siteList(data.collectWebsiteList),
    visitedSites: siteList(data.visitWebsiteList),
  };
}

/** The host of a site's address, without "www."; the address itself when it is not one. */
export function siteHost(homeURL: string): string {
  try {
    return new URL(homeURL).hostname.replace(/^www\./, '');
  } catch {
    return homeURL;
  }
}

/** A smart folder for a site: named after the host's first label, keyed on the host. */
export function siteSmartFolder(homeURL: string) {
  const host = siteHost(homeURL);
  return {
    name: host.split('.')[0] ?? host,
    keywords: [{ keyword: host, filterType: 4 as const }],
  };
}
