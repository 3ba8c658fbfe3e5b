/** An entry of the settings menu: its title's key, icon, route, and whether a rule follows it. */
export interface SettingsEntry {
  title: string;
  icon: string;
  path: string;
  separator: boolean;
}

export const SETTINGS_ENTRIES: readonly SettingsEntry[] = [
  {
    title: 'wdzh我的账户',
    icon: 'icon_setting_account',
    path: '/settings/account',
    separator: false,
  },
  {
    title: 'sjtj数据统计',
    icon: 'icon_setting_statistics',
    path: '/settings/statistics',
    separator: false,
  },
  {
    title: 'cflj重复链接',
    icon: 'icon_setting_dup_link_detect',
    path: '/settings/dup-link-detect',
    separator: false,
  },
  { title: 'zjsc最近删除', icon: 'icon_setting_trash', path: '/settings/deleted', separator: true },
  {
    title: 'wgyzt外观与字体',
    icon: 'icon_setting_theme',
    path: '/settings/theme',
    separator: false,
  },
  {
    title: 'wzjxgz文章解析规则',
    icon: 'icon_setting_domain_list',
    path: '/settings/domain-list',
    separator: false,
  },
  {
    title: 'drdc导入导出',
    icon: 'icon_setting_export',
    path: '/settings/import-export',
    separator: true,
  },
  {
    title: 'jc集成',
    icon: 'icon_settings_integration',
    path: '/settings/integrations',
    separator: false,
  },
  { title: 'VantuAI', icon: 'icon_vantu_insight', path: '/settings/vantu-ai', separator: false },
  {
    title: 'kzyzdh扩展与自动化',
    icon: 'icon_setting_extension',
    path: '/settings/extensions',
    separator: false,
  },
  {
    title: 'cjyxz插件与下载',
    icon: 'icon_setting_plugin',
    path: '/settings/apps',
    separator: false,
  },
  {
    title: 'zlk资料库',
    icon: 'icon_setting_library',
    path: '/settings/library',
    separator: false,
  },
  {
    title: 'gyVantu关于Vantu',
    icon: 'icon_setting_about',
    path: '/settings/about',
    separator: false,
  },
];
