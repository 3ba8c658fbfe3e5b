import type { ComponentType } from 'react';
import { DuplicatesPage } from '../../workspace/duplicates/DuplicatesPage';
import { HighlightsPage } from '../../reader/highlights/HighlightsPage';
import { RecycleBin } from '../../workspace/recycle/RecycleBin';
import AboutPage from '../../settings/about/AboutPage';
import AccountPage from '../../settings/account/AccountPage';
import VantuAiPage from '../../settings/ai/VantuAiPage';
import AppsPage from '../../settings/apps/AppsPage';
import DomainListPage from '../../settings/domainList/DomainListPage';
import ExtensionsPage from '../../settings/extensions/ExtensionsPage';
import ImportExportPage from '../../settings/importExport/ImportExportPage';
import IntegrationsPage from '../../settings/integrations/IntegrationsPage';
import LibraryPage from '../../settings/library/LibraryPage';
import StatisticsPage from '../../settings/statistics/StatisticsPage';
import { ScreenPlaceholder } from '../ScreenPlaceholder';

/** Content screens that their feature draws, by the key naming the screen. */
const SCREENS: Record<string, ComponentType> = {
  zjsc最近删除: RecycleBin,
  hxlb划线列表: HighlightsPage,
  cflj重复链接: DuplicatesPage,
  wdzh我的账户: AccountPage,
  drdc导入导出: ImportExportPage,
  jc集成: IntegrationsPage,
  VantuAI: VantuAiPage,
  cjyxz插件与下载: AppsPage,
  zlk资料库: LibraryPage,
  gyVantu关于Vantu: AboutPage,
  sjtj数据统计: StatisticsPage,
  wzjxgz文章解析规则: DomainListPage,
  kzyzdh扩展与自动化: ExtensionsPage,
};

/** The main column's content for a screen key: its view, or the placeholder until it has one. */
export function ContentScreen({ screen }: { screen: string }) {
  const View = SCREENS[screen];
  return View ? <View /> : <ScreenPlaceholder screen={screen} />;
}
