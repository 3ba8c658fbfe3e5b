import { useQuery } from '@tanstack/react-query';
import { Button, Checkbox, Dropdown } from 'antd';
import { useState } from 'react';
import { matchPath, useLocation } from 'react-router-dom';
import { writeMarkFilter, writeMarkSorter } from '../../model/keys';
import { latestMarkedQuery } from '../../model/libraryQueries';
import { Mark as MarkSummary } from '../../model/libraryStores';
import type { MarkListFilter } from '../../model/listQuery';
import { MarkList as MarkListStore } from '../../model/listStores';
import { MARK_SORTS } from '../../model/options';
import type { MarkColorType } from '../../model/enums';
import { toMenuItems } from '../../presentation/components/actionMenu';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { Icon } from '../../shell/icons/Icon';
import { removeSelectedMarks } from './highlightActions';
import { colorItems, copyExportItems } from './markMenu';
import { chooseFilterItem, COLOR_CHOICES, MARK_TYPE_CHOICES } from './markRules';

const NAMESPACES = ['highlights/all', 'card'] as const;

const SORT_ICON: Record<string, string> = {
  'date-desc': 'icon_sort_create_date',
  'date-asc': 'icon_sort_create_date',
  'update-date-desc': 'icon_sort_update_date',
  'update-date-asc': 'icon_sort_update_date',
  'url-asc': 'icon_sort_web',
  'url-desc': 'icon_sort_web',
};

/** The page's heading: "All Annotations", or the title of the card whose marks are shown. */
export function useHighlightsHeading(): string {
  const { t } = useTranslation(NAMESPACES);
  const { pathname } = useLocation();
  const cardId = matchPath('/highlights/save/:id', pathname)?.params.id;
  const latest = useQuery(latestMarkedQuery()).data ?? [];
  const first = MarkListStore((state) => state.dataSource[0]);
  if (!cardId) return t('qbbz全部标注');
  const card = latest.find((item) => item.userSearchEngineID === cardId);
  return card?.title ?? String(first?.searchEngine?.title ?? '');
}

function ChoiceList({
  title,
  all,
  chosen,
  choices,
  onChange,
}: {
  title: string;
  all: string;
  chosen: readonly number[];
  choices: readonly { value: number; label: string; color?: string }[];
  onChange: (next: number[]) => void;
}) {
  return (
    <fieldset className="mark-filter__group">
      <legend>{title}</legend>
      <Checkbox checked={chosen.length === 0} onChange={() => onChange([])}>
        {all}
      </Checkbox>
      {choices.map((choice) => (
        <Checkbox
          key={choice.value}
          checked={chosen.includes(choice.value)}
          onChange={() => onChange(chooseFilterItem(chosen, choice.value))}
        >
          {choice.color && (
            <span
              className="mark-swatch-dot"
              style={{ background: choice.color }}
              aria-hidden="true"
            />
          )}
          {choice.label}
        </Checkbox>
      ))}
    </fieldset>
  );
}

/** The "Select" popover: types and colours, applied and stored when it closes after a change. */
function FilterButton() {
  const { t } = useTranslation(NAMESPACES);
  const filter = MarkListStore((state) => state.filter);
  const [draft, setDraft] = useState<MarkListFilter | null>(null);
  const close = () => {
    if (draft && JSON.stringify(draft) !== JSON.stringify(filter)) {
      MarkListStore.getState().setFilter({ types: draft.types, colors: draft.colors });
      writeMarkFilter({ types: [...draft.types], colors: [...draft.colors] });
    }
    setDraft(null);
  };
  const value = draft ?? filter;
  return (
    <Dropdown
      trigger={['click']}
      placement="bottomRight"
      open={draft !== null}
      onOpenChange={(open) => (open ? setDraft(filter) : close())}
      popupRender={() => (
        <div className="filter-popover mark-filter">
          <ChoiceList
            title={t('lx类型')}
            all={t('qb全部')}
            chosen={value.types}
            choices={MARK_TYPE_CHOICES.map((c) => ({ value: c.value, label: t(c.label) }))}
            onChange={(types) => setDraft({ ...value, types })}
          />
          <ChoiceList
            title={t('ys颜色')}
            all={t('qb全部')}
            chosen={value.colors}
            choices={COLOR_CHOICES.map((c) => ({
              value: c.colorType,
              label: t(c.label),
              color: c.color,
            }))}
            onChange={(colors) => setDraft({ ...value, colors })}
          />
        </div>
      )}
    >
      <button
        type="button"
        className={`header-control ${filter.types.length > 0 || filter.colors.length > 0 ? 'is-active' : ''}`}
      >
        <Icon name="icon_filter" size={16} />
        {filter.types.length > 0 ? t('yxz已选择') : t('xz选择')}
      </button>
    </Dropdown>
  );
}

function SortMenu() {
  const { t } = useTranslation(NAMESPACES);
  const sorter = MarkListStore((state) => state.sorter);
  const current = MARK_SORTS.find((option) => option.key === sorter) ?? MARK_SORTS[0];
  return (
    <Dropdown
      trigger={['click']}
      menu={{
        selectable: true,
        selectedKeys: [sorter],
        items: MARK_SORTS.map((option) => ({
          key: option.key,
          label: t(option.label),
          icon: <Icon name={SORT_ICON[option.key]} size={16} />,
        })),
        onClick: ({ key }) => {
          MarkListStore.getState().setSorter(key);
          writeMarkSorter(key);
        },
      }}
    >
      <button
        type="button"
        className={`header-control ${sorter !== 'date-desc' ? 'is-active' : ''}`}
        aria-label={`${t('px排序')}: ${t(current.label)}`}
      >
        <Icon name={SORT_ICON[current.key]} size={16} />
        {t(current.label)}
      </button>
    </Dropdown>
  );
}

/** The batch bar: select-all, the count, and the actions on the selected marks. */
function BatchBar({ heading }: { heading: string }) {
  const { t } = useTranslation(NAMESPACES);
  const selected = MarkSummary((state) => state.batchMarks);
  const batchAll = MarkSummary((state) => state.batchAll);
  const loaded = MarkListStore((state) => state.dataSource);
  const total = MarkListStore((state) => state.totalCount);
  const [asking, setAsking] = useState(false);
  const count = selected.length;
  const none = count === 0;
  const marks = () => MarkSummary.getState().batchMarks;
  const { copyLinks, copy, exportItem } = copyExportItems(t, marks, heading, count);
  const selectAll = (on: boolean) => {
    const summary = MarkSummary.getState();
    summary.setBatchAll(on);
    summary.setBatchMarks(on ? [...loaded] : []);
    if (on && loaded.length < total) {
      showToast(
        'info',
        `${t('gbzyxz个标注已选中', { count: loaded.length })} ${t('gdjxjz滚动继续加载')}`,
        { duration: 3 },
      );
    }
  };
  const menu = (item: ReturnType<typeof copyExportItems>['copy']) => (
    <Dropdown
      disabled={none}
      trigger={['click']}
      menu={{ items: toMenuItems(item.subMenus ?? []) }}
    >
      <Button disabled={none} icon={item.icon}>
        {item.label}
      </Button>
    </Dropdown>
  );
  return (
    <div className="list-header mark-batch" role="toolbar" aria-label={t('tcpl退出批量编辑')}>
      <Checkbox
        checked={batchAll || (count > 0 && count === loaded.length)}
        indeterminate={count > 0 && count < loaded.length}
        onChange={(event) => selectAll(event.target.checked)}
      >
        {heading}
      </Checkbox>
      <span className="mark-batch__count">{t('gxz项已选', { count })}</span>
      <span className="mark-batch__spacer" />
      <Dropdown
        disabled={none}
        trigger={['click']}
        menu={{
          items: toMenuItems(
            colorItems(t, (colorType) => {
              void MarkListStore.getState()
                .batchUpdateMarkColor({
                  markIds: marks().map((mark) => mark.markID),
                  colorType: colorType as MarkColorType,
                })
                .then(() =>
                  MarkSummary.getState().setBatchMarks(
                    marks().map((mark) => ({ ...mark, colorType: colorType as MarkColorType })),
                  ),
                );
            }),
          ),
        }}
      >
        <Button disabled={none} icon={<Icon name="icon_mark" />}>
          {t('ghys更换颜色')}
        </Button>
      </Dropdown>
      {menu(copyLinks)}
      {menu(copy)}
      {menu(exportItem)}
      <Button
        danger
        disabled={none}
        icon={<Icon name="icon_menu_delete" />}
        onClick={() => setAsking(true)}
      >
        {t('sc删除')}
      </Button>
      <Button onClick={() => MarkSummary.getState().setBatchMode(false)}>
        {t('tcpl退出批量编辑')}
      </Button>
      <ConfirmDialog
        open={asking}
        title={t('plscbz批量删除标注')}
        confirmText={t('plsc批量删除')}
        danger
        onConfirm={removeSelectedMarks}
        onCancel={() => setAsking(false)}
      >
        <p className="dialog-text">{t('plscbzwt批量删除标注问题')}</p>
      </ConfirmDialog>
    </div>
  );
}

/** The lower header row of the highlights page: its heading and controls, or the batch bar. */
export function HighlightsHeader() {
  const heading = useHighlightsHeading();
  const batchMode = MarkSummary((state) => state.batchMode);
  if (batchMode) return <BatchBar heading={heading} />;
  return (
    <div className="list-header">
      <h2 className="list-header__title">{heading}</h2>
      <div className="list-header__controls">
        <FilterButton />
        <SortMenu />
      </div>
    </div>
  );
}
