import { useEffect } from 'react';
import { Navigate, useLocation } from 'react-router-dom';
import type { ListRoute } from '../../model/cardPatch';
import { ArchiveList, BookmarkList, MarkList } from '../../model/listStores';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { ArchivedCards, LibraryCards } from '../cardList/CardList';
import { exitBatch } from '../batch/selection';
import { MarkResults } from './MarkResults';
import './search.css';

type Tab = 'save' | 'mark' | 'archive';

/** Shows one tab: its store says so, the others do not. */
function chooseTab(tab: Tab): void {
  BookmarkList.getState().setIsGlobalSearch(tab === 'save');
  MarkList.getState().setIsGlobalSearch(tab === 'mark');
  ArchiveList.getState().setIsGlobalSearch(tab === 'archive');
}

/**
 * The search page (`/search`: saved cards, annotations, archived cards) and the tag filter page
 * (`/tagfilter`: saved and archived cards). The result lists sit side by side and slide so the
 * chosen tab's is in view.
 */
export function SearchPage() {
  const { t } = useTranslation('card');
  const location = useLocation();
  const params = new URLSearchParams(location.search);
  const onSearch = location.pathname.startsWith('/search');
  const keyword = (params.get('q') ?? '').trim();
  const markTab = MarkList((state) => state.isGlobalSearch);
  const archiveTab = ArchiveList((state) => state.isGlobalSearch);
  const counts = {
    save: BookmarkList((state) => state.totalCount),
    mark: MarkList((state) => state.totalCount),
    archive: ArchiveList((state) => state.totalCount),
  };
  const tab: Tab = onSearch && markTab ? 'mark' : archiveTab ? 'archive' : 'save';
  const tabs: Tab[] = onSearch ? ['save', 'mark', 'archive'] : ['save', 'archive'];
  const labels: Record<Tab, string> = {
    save: t('sctab收藏标签页'),
    mark: t('hxtab划线标签页'),
    archive: t('gdtab归档标签页'),
  };
  const route: ListRoute = { pathname: location.pathname, query: Object.fromEntries(params) };

  useEffect(() => {
    if (onSearch && BookmarkList.getState().sorter !== 'best-match') {
      BookmarkList.getState().setSorter('best-match');
    }
    // Leaving the search forgets it: nothing chosen here is kept.
    return () => {
      exitBatch();
      BookmarkList.getState().globalSearchDestory();
      MarkList.getState().globalSearchDestory();
      ArchiveList.getState().globalSearchDestory();
    };
  }, [onSearch]);

  if (onSearch && !keyword) return <Navigate to="/all" replace />;
  return (
    <div className="search-page">
      <div className="search-page__tabs" role="tablist" aria-label={t('ssjg搜索结果')}>
        {tabs.map((item) => (
          <button
            key={item}
            id={`search-tab-${item}`}
            type="button"
            role="tab"
            aria-selected={item === tab}
            aria-controls={`search-panel-${item}`}
            className="search-page__tab"
            onClick={() => chooseTab(item)}
          >
            {labels[item]}
            <span className="search-page__count">{counts[item]}</span>
          </button>
        ))}
      </div>
      <div className="search-page__viewport">
        <div
          className="search-page__strip"
          style={{ transform: `translateX(-${tabs.indexOf(tab) * 100}%)` }}
        >
          {tabs.map((item) => (
            <section
              key={`${item}-${location.key}`}
              id={`search-panel-${item}`}
              role="tabpanel"
              aria-labelledby={`search-tab-${item}`}
              inert={item !== tab}
              className="search-page__panel"
            >
              {item === 'save' && <LibraryCards route={route} />}
              {item === 'mark' && <MarkResults route={route} />}
              {item === 'archive' && <ArchivedCards route={route} />}
            </section>
          ))}
        </div>
      </div>
    </div>
  );
}
