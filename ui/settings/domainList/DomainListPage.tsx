import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Button, Spin } from 'antd';
import { useEffect, useState } from 'react';
import { deleteArticleSite, environment, type ArticleSite } from '../../client';
import { takeDomainInfo } from '../../model/keys';
import { domainListQuery } from '../../model/serviceQueries';
import { EmptyState } from '../../presentation/components/EmptyState';
import { IconButton } from '../../presentation/components/IconButton';
import { SiteIcon } from '../../presentation/components/SiteIcon';
import { SkeletonRows } from '../../presentation/components/SkeletonRows';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { openOutside } from '../../workspace/cardList/cardActions';
import { SectionCard, SettingsPage } from '../blocks/SectionCard';
import { SectionTabCard } from '../blocks/SectionTabCard';
import { openSettingDialog, SettingDialogStore } from '../blocks/settingDialogStore';
import { AddRuleDialog, type AddRuleState } from './AddRuleDialog';
import { prefillFromHandOver, RuleType, type RuleList } from './parsingRules';
import './domainList.css';

const openAdd = (state: AddRuleState) => openSettingDialog('AddParsingRule', state);

/** The entry's own icon, else the site's conventional one. */
function ruleIconSource(entry: ArticleSite): string {
  if (typeof entry.favicon === 'string' && entry.favicon) return entry.favicon;
  try {
    return `${new URL(entry.url).origin}/favicon.ico`;
  } catch {
    return '';
  }
}

/** One list's tab: its add button, then its entries or "No items". */
function RuleListTab({ list }: { list: RuleList }) {
  const { t } = useTranslation('settings/domain-list');
  const queries = useQueryClient();
  const query = domainListQuery(list);
  const entries = useQuery(query);
  const [removing, setRemoving] = useState<string | null>(null);

  const remove = async (id: string) => {
    setRemoving(id);
    try {
      await deleteArticleSite(id);
      await queries.invalidateQueries({ queryKey: query.queryKey });
    } finally {
      setRemoving(null);
    }
  };

  return (
    <div className="parsing-rules">
      <Button type="primary" onClick={() => openAdd({ list })}>
        {t(list === 'white' ? 'tjbmd添加白名单' : 'tjhmd添加黑名单')}
      </Button>
      {entries.isPending ? (
        <SkeletonRows
          count={2}
          variant="row"
          label={t(list === 'white' ? 'bmd白名单' : 'hmd黑名单')}
        />
      ) : entries.isError ? (
        <EmptyState
          tone="error"
          text={t('lbjzsb列表加载失败')}
          action={<Button onClick={() => void entries.refetch()}>{t('cs重试')}</Button>}
        />
      ) : entries.data.length === 0 ? (
        <EmptyState text={t('zwnr暂无内容')} />
      ) : (
        <ul
          className="parsing-rule-list"
          aria-label={t(list === 'white' ? 'bmd白名单' : 'hmd黑名单')}
        >
          {entries.data.map((entry) => (
            <li key={entry.id} className="parsing-rule">
              <SiteIcon src={ruleIconSource(entry)} />
              <a
                className="parsing-rule__url"
                href={entry.url}
                onClick={(event) => {
                  event.preventDefault();
                  openOutside(entry.url);
                }}
              >
                {entry.url}
              </a>
              {Number(entry.type) === RuleType.Domain && (
                <span className="parsing-rule__mark">{t('zym主域名')}</span>
              )}
              {removing === entry.id ? (
                <Spin size="small" />
              ) : (
                <IconButton
                  label={`${t('yc移除')} ${entry.url}`}
                  icon={<Icon name="icon_close" size={16} />}
                  disabled={removing !== null}
                  onClick={() => void remove(entry.id)}
                />
              )}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

/** "Article Parsing Rules" ("/settings/domain-list"): the never and always parsed sites. */
export default function DomainListPage() {
  const { t } = useTranslation(['settings/domain-list', 'settings']);
  const [tab, setTab] = useState<RuleList>('black');

  useEffect(() => {
    SettingDialogStore.getState().closeAll();
    // Sent here from a card's "Manage Parsing Rules": its list, with its address to add.
    const info = takeDomainInfo();
    if (!info) return;
    const prefill = prefillFromHandOver(info);
    setTab(prefill.list);
    openAdd({ list: prefill.list, url: prefill.url, type: RuleType.URL });
  }, []);

  return (
    <SettingsPage label={t('wzjxgz文章解析规则')}>
      <SectionCard
        title={t('wzjxgz文章解析规则')}
        subtitle={
          <>
            {t('mrqkxVantuhgjsfqfwyhwz默认情况下')}
            <br />
            {t('nkyjljtjdhmdhbmdlzdygz你可以将链接添加到黑名单或白名单')}{' '}
            <a
              href={environment.helpURL}
              onClick={(event) => {
                event.preventDefault();
                openOutside(environment.helpURL);
              }}
            >
              {t('ljgd了解更多')}
            </a>
          </>
        }
      />
      <SectionTabCard
        label={t('wzjxgz文章解析规则')}
        activeKey={tab}
        onChange={(key) => setTab(key as RuleList)}
        tabs={[
          { key: 'black', title: t('hmd黑名单'), content: <RuleListTab list="black" /> },
          { key: 'white', title: t('bmd白名单'), content: <RuleListTab list="white" /> },
        ]}
      />
      <div className="parsing-rules__notes">
        <p>{t('gzsm规则说明')}</p>
        <p>
          <span className="parsing-rule__mark">{t('zym主域名')}</span> {t('zymsm主域名说明')}
        </p>
      </div>
      <AddRuleDialog />
    </SettingsPage>
  );
}
