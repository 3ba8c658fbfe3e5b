import { useQuery } from '@tanstack/react-query';
import { Checkbox, Dropdown, Radio, Spin } from 'antd';
import { useState } from 'react';
import { useLocation } from 'react-router-dom';
import { Bookmark } from '../../model/bookmarkStore';
import { archiveCountQuery } from '../../model/libraryQueries';
import { useLibraryTags, useSmartFolders } from '../../model/libraryData';
import { isSearchRoute, routePath, type CardListFilter } from '../../model/listQuery';
import { BookmarkList, bookmarkDeepSearch } from '../../model/listStores';
import { CARD_LAYOUTS, CARD_SORTS, TYPE_FILTERS } from '../../model/options';
import type { ArchiveCountSlug } from '../../model/queryCache';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { BatchToolbar } from '../batch/BatchToolbar';
import { FolderBreadcrumb } from '../folders/FolderBreadcrumb';
import {
  chooseFilter,
  chooseLayout,
  chooseSorter,
  toggleArchived,
  useCardListState,
} from './listControls';

const LAYOUT_ICON: Record<string, string> = {
  card: 'icon_layout_detail_card',
  'card-simple': 'icon_layout_compact_card',
  list: 'icon_layout_detail_list',
  'list-simple': 'icon_layout_compact_list',
  'list-simple-title': 'icon_layout_title_list',
};

const SORT_ICON: Record<string, string> = {
  'best-match': 'icon_sort_best_match',
  'date-desc': 'icon_sort_create_date',
  'date-asc': 'icon_sort_create_date',
  'update-date-desc': 'icon_sort_update_date',
  'update-date-asc': 'icon_sort_update_date',
  'title-asc': 'icon_sort_title',
  'title-desc': 'icon_sort_title',
  'url-asc': 'icon_sort_web',
  'url-desc': 'icon_sort_web',
};

/** The sort menu's fixed text where relevance decides the order. */
const BY_RELEVANCE = '按匹配度排序';

const ARCHIVE_TOGGLE_ON = ['inbox', 'all', 'starred', 'today', 'smartfolder', 'folder', 'tag'];

/** The last path segment: which scope the "Archived" switch counts. */
const scopeOf = (pathname: string) => routePath(pathname).split('/').filter(Boolean).pop() ?? '';

const onArchive = (pathname: string) => routePath(pathname).startsWith('/archive');

/** The route's title in the list header. */
function useRouteTitle(): string {
  const { t, tc } = useTranslation('card');
  const { pathname, search } = useLocation();
  const id = new URLSearchParams(search).get('id') ?? undefined;
  const path = routePath(pathname);
  const smartFolders = useSmartFolders();
  const { tagList: tags } = useLibraryTags();
  if (path.startsWith('/inbox')) return t('wfl未分类');
  if (path.startsWith('/all')) return t('qb全部');
  if (path.startsWith('/starred')) return t('xb星标');
  if (path.startsWith('/today')) return tc('jt今天');
  if (path.startsWith('/smartfolder')) return smartFolders.find((f) => f.idStr === id)?.name ?? '';
  if (path.startsWith('/archive/all')) return t('qbgd全部归档');
  // Folder routes show the breadcrumb instead.
  if (path.startsWith('/tag') && !path.startsWith('/tagfilter')) {
    if (id === 'untagged') return t('wbq无标签');
    const tag = tags.find((item) => item.tagID === id);
    return tag ? `#${tag.name}` : '';
  }
  return '';
}

function ArchivedToggle({ pathname, id }: { pathname: string; id?: string }) {
  const { t } = useTranslation('card');
  const on = BookmarkList((state) => state.archiveEnabled);
  const scope = scopeOf(pathname) as ArchiveCountSlug;
  const count = useQuery(archiveCountQuery(scope, id));
  return (
    <button
      type="button"
      className={`header-control ${on ? 'is-active' : ''}`}
      aria-pressed={on}
      onClick={toggleArchived}
    >
      <Icon name="icon_archive" size={16} />
      {t('ygd已归档')}
      <span className="header-control__count">{count.data ?? 0}</span>
    </button>
  );
}

function FilterForm({
  value,
  onChange,
  onSearch,
}: {
  value: CardListFilter;
  onChange: (value: CardListFilter) => void;
  onSearch: boolean;
}) {
  const { t } = useTranslation('card');
  const types = value.types;
  const toggleType = (type: number, checked: boolean) => {
    if (type === -1) {
      if (checked) onChange({ ...value, types: [] });
      return;
    }
    const next = checked ? [...types, type] : types.filter((item) => item !== type);
    onChange({ ...value, types: next });
  };
  return (
    <div className="filter-form">
      {onSearch && value.fieldType <= 0 && (
        <section>
          <h4>{t('qwss全文搜索')}</h4>
          <Checkbox
            checked={Boolean(value.deepSearch)}
            onChange={(event) => onChange({ ...value, deepSearch: event.target.checked })}
          >
            {t('qyqwss启用全文搜索')}
          </Checkbox>
        </section>
      )}
      {onSearch && !value.deepSearch && (
        <section>
          <h4>{t('jqpp精确匹配')}</h4>
          <Radio.Group
            value={value.fieldType < 0 ? 0 : value.fieldType}
            onChange={(event) => onChange({ ...value, fieldType: event.target.value as number })}
          >
            <Radio value={0}>{t('qb全部')}</Radio>
            <Radio value={5}>{t('btms标题描述')}</Radio>
            <Radio value={4}>{t('wzwz网站网址')}</Radio>
          </Radio.Group>
        </section>
      )}
      <section>
        <h4>{t('lx类型')}</h4>
        {TYPE_FILTERS.map(({ value: type, label }) => (
          <Checkbox
            key={type}
            checked={type === -1 ? types.length === 0 : types.includes(type)}
            onChange={(event) => toggleType(type, event.target.checked)}
          >
            {t(label)}
          </Checkbox>
        ))}
      </section>
    </div>
  );
}

function FilterButton({ pathname }: { pathname: string }) {
  const { t } = useTranslation('card');
  const filter = useCardListState(onArchive(pathname), (state) => state.filter);
  const onSearch = isSearchRoute(pathname);
  const [draft, setDraft] = useState<CardListFilter | null>(null);
  const label = filter.deepSearch
    ? t('qwss全文搜索')
    : filter.types.length > 0
      ? t('ysx已筛选')
      : t('sx筛选');
  const active = Boolean(filter.deepSearch) || filter.types.length > 0;
  const close = () => {
    if (draft && JSON.stringify(draft) !== JSON.stringify(filter)) {
      const patch: Partial<CardListFilter> = { types: draft.types };
      if (onSearch) {
        patch.fieldType = draft.fieldType;
        patch.deepSearch = draft.deepSearch;
        bookmarkDeepSearch.getState().setEnabled(Boolean(draft.deepSearch));
      }
      chooseFilter(patch, pathname);
    }
    setDraft(null);
  };
  return (
    <Dropdown
      trigger={['click']}
      placement="bottomRight"
      open={draft !== null}
      onOpenChange={(open) => (open ? setDraft(filter) : close())}
      popupRender={() => (
        <div className="filter-popover">
          <FilterForm value={draft ?? filter} onChange={setDraft} onSearch={onSearch} />
        </div>
      )}
    >
      <button type="button" className={`header-control ${active ? 'is-active' : ''}`}>
        <Icon name="icon_filter" size={16} />
        {label}
      </button>
    </Dropdown>
  );
}

function SortMenu({ pathname, id }: { pathname: string; id?: string }) {
  const { t } = useTranslation('card');
  const sorter = useCardListState(onArchive(pathname), (state) => state.sorter);
  const deepSearch = bookmarkDeepSearch((state) => state.enabled);
  const smartFolders = useSmartFolders();
  const onSearch = isSearchRoute(pathname);
  const fullTextFolder =
    routePath(pathname).startsWith('/smartfolder') &&
    smartFolders
      .find((folder) => folder.idStr === id)
      ?.keywordList?.some((condition) => condition.filterType === 6);
  const byRelevance = (onSearch && deepSearch) || Boolean(fullTextFolder);
  const options = CARD_SORTS.filter((option) => onSearch || option.key !== 'best-match');
  const current = options.find((option) => option.key === sorter) ?? options[0];
  const changed = sorter !== (onSearch ? 'best-match' : 'date-desc');
  return (
    <Dropdown
      trigger={['click']}
      disabled={byRelevance}
      menu={{
        selectable: true,
        selectedKeys: [sorter],
        items: options.map((option) => ({
          key: option.key,
          label: t(option.label),
          icon: <Icon name={SORT_ICON[option.key]} size={16} />,
        })),
        onClick: ({ key }) => chooseSorter(key, pathname),
      }}
    >
      <button
        type="button"
        className={`header-control ${changed && !byRelevance ? 'is-active' : ''}`}
        aria-label={`${t('px排序')}: ${byRelevance ? BY_RELEVANCE : t(current.label)}`}
        disabled={byRelevance}
      >
        <Icon name={SORT_ICON[byRelevance ? 'best-match' : current.key]} size={16} />
        {byRelevance ? BY_RELEVANCE : t(current.label)}
      </button>
    </Dropdown>
  );
}

function LayoutMenu({ pathname }: { pathname: string }) {
  const { t } = useTranslation('card');
  const layout = useCardListState(onArchive(pathname), (state) => state.layout);
  const current = CARD_LAYOUTS.find((option) => option.key === layout) ?? CARD_LAYOUTS[0];
  return (
    <Dropdown
      trigger={['click']}
      menu={{
        selectable: true,
        selectedKeys: [layout],
        items: CARD_LAYOUTS.map((option) => ({
          key: option.key,
          label: t(option.label),
          icon: <Icon name={LAYOUT_ICON[option.key]} size={16} />,
        })),
        onClick: ({ key }) => chooseLayout(key as typeof layout),
      }}
    >
      <button
        type="button"
        className={`header-control ${layout !== 'card' ? 'is-active' : ''}`}
        aria-label={`${t('bj布局')}: ${t(current.label)}`}
      >
        <Icon name={LAYOUT_ICON[current.key]} size={16} />
        {t(current.label)}
      </button>
    </Dropdown>
  );
}

/** The lower header row over a card list: the title, then archive switch, filter, sort, layout. */
export function ListHeader() {
  const { t } = useTranslation('card');
  const { pathname, search } = useLocation();
  const id = new URLSearchParams(search).get('id') ?? undefined;
  const title = useRouteTitle();
  const loading = useCardListState(onArchive(pathname), (state) => state.loading);
  const batchMode = Bookmark((state) => state.batchMode);
  const archiveEnabled = BookmarkList((state) => state.archiveEnabled);
  const total = useCardListState(onArchive(pathname), (state) => state.totalCount);
  // "/folder" and "/archive/folder" show the trail; "/smartfolder" shows its name.
  const breadcrumb = /\/folder$/.test(routePath(pathname)) && id;
  if (batchMode) {
    const batchTitle = isSearchRoute(pathname) ? (
      t('gppjg个匹配结果', { count: total })
    ) : breadcrumb ? (
      <FolderBreadcrumb id={id} />
    ) : (
      title
    );
    return (
      <BatchToolbar
        title={batchTitle}
        archiveList={onArchive(pathname)}
        archivedCards={onArchive(pathname) || archiveEnabled}
      />
    );
  }
  const archiveToggle =
    ARCHIVE_TOGGLE_ON.includes(scopeOf(pathname)) &&
    !isSearchRoute(pathname) &&
    !onArchive(pathname);
  return (
    <div className="list-header">
      <h2 className="list-header__title">
        {breadcrumb ? <FolderBreadcrumb id={id} /> : title}
        {loading && <Spin size="small" className="list-header__spinner" />}
      </h2>
      <div className="list-header__controls">
        {archiveToggle && <ArchivedToggle pathname={pathname} id={id} />}
        <FilterButton pathname={pathname} />
        <SortMenu pathname={pathname} id={id} />
        {!routePath(pathname).startsWith('/highlights') && <LayoutMenu pathname={pathname} />}
      </div>
    </div>
  );
}
