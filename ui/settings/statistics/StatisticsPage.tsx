import { useQuery } from '@tanstack/react-query';
import { Button } from 'antd';
import { SmartFolderDialog } from '../../insight/smartFolders/SmartFolderDialog';
import { openCreate } from '../../insight/smartFolders/smartFolderDialog';
import { statisticsQuery } from '../../model/libraryQueries';
import { EmptyState } from '../../presentation/components/EmptyState';
import { SiteIcon } from '../../presentation/components/SiteIcon';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { openOutside } from '../../workspace/cardList/cardActions';
import { SectionCard, SettingsPage } from '../blocks/SectionCard';
import { siteSmartFolder, statisticsView, type SiteCount } from './statisticsData';
import { TypesChart } from './TypesChart';
import './statistics.css';

/** A list of sites with their counts; each offers a smart folder of its cards. */
function SiteList({ title, sites }: { title: string; sites: SiteCount[] }) {
  const { t } = useTranslation('settings/statistics');
  return (
    <SectionCard title={title}>
      {sites.length === 0 ? (
        <EmptyState text={t('zwsj暂无数据')} />
      ) : (
        <ul className="statistics-sites" aria-label={title}>
          {sites.map((site) => (
            <li key={site.homeURL} className="statistics-site">
              <SiteIcon src={site.littleIcon} />
              <a
                className="statistics-site__address"
                href={site.homeURL}
                onClick={(event) => {
                  event.preventDefault();
                  openOutside(site.homeURL);
                }}
              >
                {site.homeURL}
              </a>
              <span className="statistics-site__count statistics-number">{site.count}</span>
              <Button size="small" onClick={() => openCreate(siteSmartFolder(site.homeURL))}>
                {t('znwjj智能文件夹')}
              </Button>
            </li>
          ))}
        </ul>
      )}
    </SectionCard>
  );
}

/** "Statistics" ("/settings/statistics"): the library's counts, its card kinds and top sites. */
export default function StatisticsPage() {
  const { t } = useTranslation(['settings/statistics', 'settings']);
  const statistics = useQuery(statisticsQuery());
  const view = statisticsView(statistics.data ?? undefined);
  return (
    <SettingsPage label={t('sjtj数据统计')}>
      <SectionCard title={t('gl概览')}>
        <ul className="statistics-overview">
          {view.overview.map((figure) => (
            <li key={figure.key} className="statistics-tile">
              <Icon name={figure.icon} size={20} className="statistics-tile__icon" />
              <span className="statistics-tile__title">{t(figure.title)}</span>
              <span className="statistics-tile__value statistics-number">{figure.value}</span>
            </li>
          ))}
        </ul>
        {statistics.isError && (
          <EmptyState
            tone="error"
            text={t('tjsjjzsb统计数据加载失败')}
            action={<Button onClick={() => void statistics.refetch()}>{t('cs重试')}</Button>}
          />
        )}
      </SectionCard>
      <SectionCard title={t('lx类型')}>
        <TypesChart kinds={view.kinds} total={view.total} />
      </SectionCard>
      {statistics.isSuccess && (
        <>
          <SiteList title={t('zxhdwzly最喜欢的网站来源')} sites={view.savedSites} />
          <SiteList title={t('fwzddqsgwz访问最多的前10个网站')} sites={view.visitedSites} />
        </>
      )}
      <p className="statistics-footer">{t('dbfsjzV40qkstj大部分数据自V4起开始统计')}</p>
      <SmartFolderDialog />
    </SettingsPage>
  );
}
