import { useLocation, useNavigate } from 'react-router-dom';
import type { ListRoute } from '../../model/cardPatch';
import { MarkList } from '../../model/listStores';
import { useFetchMarks } from '../../model/useFetchMarks';
import type { Mark } from '../../model/wire';
import { EmptyState } from '../../presentation/components/EmptyState';
import { MarkList as MarkCard } from '../../reader/highlights/MarkList';
import { useTranslation } from '../../presentation/i18n/useTranslation';

const cardIdOf = (mark: Mark) =>
  mark.userSearchEngineID ?? mark.engineID ?? mark.searchEngine?.userSearchEngineID ?? '';
const cardTitleOf = (mark: Mark) => {
  const title = mark.searchEngine?.title;
  return typeof title === 'string' ? title : '';
};

/** The annotations a keyword finds; a click opens the card in the reader at that mark. */
export function MarkResults({ route }: { route: ListRoute }) {
  const { t } = useTranslation('card');
  const navigate = useNavigate();
  const location = useLocation();
  const paging = useFetchMarks(route);
  const marks = MarkList((state) => state.dataSource);
  if (marks.length === 0) {
    return (
      <EmptyState text={t(paging.loading || !paging.initialized ? 'ssz搜索中' : 'wjg无结果')} />
    );
  }
  return (
    <ul
      className="mark-results"
      aria-label={t('hxtab划线标签页')}
      onScroll={(event) => {
        const list = event.currentTarget;
        if (list.scrollTop + list.clientHeight >= list.scrollHeight - 200 && !paging.loaded) {
          void paging.getMarkList().catch(() => undefined);
        }
      }}
    >
      {marks.map((mark) => (
        <li
          key={mark.markID}
          className="mark-results__item"
          tabIndex={0}
          onClick={() =>
            navigate(
              `/card?id=${encodeURIComponent(cardIdOf(mark))}&mark=${encodeURIComponent(mark.markID)}`,
              {
                state: { background: location },
              },
            )
          }
        >
          <MarkCard dataSource={mark} readonly />
          <p className="mark-results__card">{cardTitleOf(mark)}</p>
        </li>
      ))}
    </ul>
  );
}
