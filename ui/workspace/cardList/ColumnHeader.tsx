import { useLocation } from 'react-router-dom';
import { nextColumnSort, sortColumnOf, type SortColumn } from '../../model/cardRules';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { chooseSorter, useCardListState } from './listControls';

const HEADINGS: readonly { column: SortColumn; label: string }[] = [
  { column: 'title', label: 'bt标题' },
  { column: 'update', label: 'gx更新' },
  { column: 'create', label: 'cj创建' },
];

/** The list layouts' headings; each switches the order between its two keys. */
export function ColumnHeader({ archived }: { archived: boolean }) {
  const { t } = useTranslation('card');
  const { pathname } = useLocation();
  const sorter = useCardListState(archived, (state) => state.sorter);
  const current = sortColumnOf(sorter);
  return (
    <div className="column-header" role="toolbar" aria-label={t('px排序')}>
      <span />
      {HEADINGS.map(({ column, label }) => {
        const active = current.column === column;
        return (
          <button
            key={column}
            type="button"
            className={`column-header__cell column-header__cell--${column} ${active ? 'is-active' : ''}`}
            aria-pressed={active}
            onClick={() => chooseSorter(nextColumnSort(column, sorter), pathname)}
          >
            {t(label)}
            {active && (
              <Icon
                name="icon_chevron_down"
                size={12}
                className={current.flipped ? 'is-flipped' : undefined}
              />
            )}
          </button>
        );
      })}
    </div>
  );
}
