import { environment, type Environment } from '../../client';

/** A download of the apps page: its title and caption keys, address, and look. */
export interface AppLink {
  key: string;
  title: string;
  /** Caption keys: under the title of a button, or in the tooltip of an extension. */
  notes: readonly string[];
  /** Empty until it is published: choosing it says "Coming soon". */
  url: string;
  icon: string;
  colour?: string;
}

/** The browser extensions, stores and files; the files only in region "cn". */
export function extensionLinks(env: Environment = environment): AppLink[] {
  const cn = env.region === 'cn';
  const devMode = 'qqbkzymkqkfzms请确保扩展页面开启开发者模式';
  const links: (AppLink | false)[] = [
    {
      key: 'safari',
      title: 'Safari',
      notes: [],
      url: env.extensionStores.safari,
      icon: 'icon_app_browser',
    },
    {
      key: 'chrome',
      title: 'ChromesdChrome商店',
      notes: [],
      url: env.extensionStores.chrome,
      icon: 'icon_app_browser',
    },
    cn && {
      key: 'chromeFile',
      title: 'ChromekzwjChrome扩展文件',
      notes: [devMode],
      url: env.downloads.chromeFile,
      icon: 'icon_app_file',
    },
    {
      key: 'edge',
      title: 'EdgesdEdge商店',
      notes: [],
      url: env.extensionStores.edge,
      icon: 'icon_app_browser',
    },
    cn && {
      key: 'edgeFile',
      title: 'EdgekzwjEdge扩展文件',
      notes: ['xzjyhtrEdgekzym下载解压后拖入Edge扩展页面', devMode],
      url: env.downloads.edgeFile,
      icon: 'icon_app_file',
    },
    {
      key: 'firefox',
      title: 'FirefoxsdFirefox商店',
      notes: [],
      url: env.extensionStores.firefox,
      icon: 'icon_app_browser',
    },
  ];
  return links.filter((link): link is AppLink => link !== false);
}

export const mobileLinks = (env: Environment = environment): AppLink[] => [
  {
    key: 'appStore',
    title: 'AppStore',
    notes: ['iPhoneiPad'],
    url: env.downloads.appStore,
    icon: 'icon_app_mobile',
    colour: '#000',
  },
  {
    key: 'android',
    title: 'Androidwj安卓文件',
    notes: ['Android70'],
    url: env.downloads.androidFile,
    icon: 'icon_app_mobile',
    colour: '#8BAB2E',
  },
];

export const desktopLinks = (env: Environment = environment): AppLink[] => [
  {
    key: 'mac',
    title: 'MacyyMac应用',
    notes: ['macOS1015'],
    url: env.downloads.macApp,
    icon: 'icon_app_desktop',
    colour: '#000',
  },
  {
    key: 'macHelper',
    title: 'MaczsMac助手',
    notes: ['ksbchss快速保存和搜索'],
    url: env.downloads.macHelper,
    icon: 'icon_app_desktop',
    colour: '#00C2CE',
  },
  {
    key: 'windows',
    title: 'Windows',
    notes: ['Windows10'],
    url: env.downloads.windows,
    icon: 'icon_app_desktop',
    colour: '#0049E1',
  },
];

/**
 * The file an address downloads, when its last path segment has a dot in it ("….zip",
 * "….apk"); store and web pages give undefined.
 */
export function downloadFileName(url: string): string | undefined {
  let path: string;
  try {
    path = new URL(url).pathname;
  } catch {
    return undefined;
  }
  const last = decodeURIComponent(path.slice(path.lastIndexOf('/') + 1));
  return last.includes('.') ? last : undefined;
}
