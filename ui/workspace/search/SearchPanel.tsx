import { useQuery } from '@tanstack/react-query';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { getSearchSuggestions, isSuccess } from '../../client';
import { Bookmark } from '../../model/bookmarkStore';
import { opensInReader } from '../../model/conversions';
import { readSearchHistory, removeSearchKeyword } from '../../model/keys';
import { tagsQuery } from '../../model/libraryQueries';
import { useLibraryFolders, useSmartFolders } from '../../model/libraryData';
import type { Card } from '../../model/wire';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { TypeIcon } from '../cardList/BookmarkCard';
import { openLink } from '../cardList/cardActions';
import { Highlighted } from './Highlighted';
import { stepRow, type PanelRow } from './panelRows';
import { runSearch, searchBox, setBoxText, setPanelOpen, type SearchKind } from './searchActions';
import { listEntryRoute, relatedLists, type ListEntry } from './searchText';
import { useQuickResults } from './useQuickResults';

const LIST_ICON: Record<ListEntry['type'], string> = {
  3: 'icon_vantu_insight',
  4: 'icon_folder',
  5: 'icon_nav_tag',
};

const isListEntry = (item: unknown): item is ListEntry =>
  typeof item === 'object' &&
  item !== null &&
  [3, 4, 5].includes((item as ListEntry).type) &&
  typeof (item as ListEntry).name === 'string';

/** Recent lists and recently visited cards; a failed request leaves both empty. */
function useRecent() {
  const [recent, setRecent] = useState<{ lists: ListEntry[]; cards: Card[] }>({
    lists: [],
    cards: [],
  });
  useEffect(() => {
    let live = true;
    getSearchSuggestions().then(
      (reply) => {
        if (!live || !isSuccess(reply)) return;
        const data = reply.data.data;
        setRecent({
          lists: (data?.content ?? [])
            .filter(isListEntry)
            .map((entry) => ({ ...entry, id: String(entry.id) })),
          cards: data?.bookmark ?? [],
        });
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
  return recent;
}

/** Every smart folder, folder and tag by name, for "Related List". */
function useAllLists(): ListEntry[] {
  const smart = useSmartFolders();
  const folders = useLibraryFolders().folderList;
  const tags = useQuery(tagsQuery()).data?.tagList;
  return useMemo(
    () => [
      ...smart.map((item) => ({ type: 3 as const, id: item.idStr, name: item.name })),
      ...folders.map((item) => ({ type: 4 as const, id: item.groupId, name: item.groupName })),
      ...(tags ?? []).map((item) => ({ type: 5 as const, id: item.tagID, name: item.name })),
    ],
    [smart, folders, tags],
  );
}

/** The lists between "See all results" and the full searches scroll in the panel less this. */
const MIDDLE_OFFSET = 156;

const hostOf = (url: string) => {
  try {
    return new URL(url).host;
  } catch {
    return '';
  }
};

/**
 * The panel under the search box: recent searches, lists and cards before typing; then the
 * ways to search, related lists and quick results. Keys come from the box (`keyRef`).
 */
export function SearchPanel({
  keyRef,
  height,
}: {
  keyRef: { current: ((event: React.KeyboardEvent) => boolean) | null };
  /** The panel's height limit. */
  height: number;
}) {
  const { t } = useTranslation('card');
  const navigate = useNavigate();
  const location = useLocation();
  const text = searchBox((state) => state.text);
  const query = text.trim();
  const [history, setHistory] = useState(readSearchHistory);
  const recent = useRecent();
  const lists = useAllLists();
  const quick = useQuickResults(query);
  const [active, setActive] = useState(0);
  const body = useRef<HTMLDivElement>(null);

  const search = (kind: SearchKind, keyword = query) =>
    runSearch(kind, keyword, navigate, location.pathname);
  const close = () => setPanelOpen(false);
  const openCard = (card: Card) => {
    close();
    if (opensInReader(card)) {
      navigate(`/card?id=${encodeURIComponent(card.userSearchEngineID)}&query=true`, {
        state: { background: location },
      });
    } else {
      void openLink(card);
    }
  };
  const cardRow = (card: Card, section: string): PanelRow => ({
    key: `${section}-${card.userSearchEngineID}`,
    section,
    card,
    activate: () => openCard(card),
    content: (
      <>
        <TypeIcon card={card} size={20} />
        <span className="search-row__text">
          <span className="search-row__title">
            <Highlighted text={card.title || card.targetURL} query={query} />
          </span>
          <span className="search-row__subtitle">
            <Highlighted text={card.description || hostOf(card.targetURL)} query={query} />
          </span>
        </span>
      </>
    ),
  });
  const listRow = (entry: ListEntry, section: string): PanelRow => ({
    key: `${section}-${entry.type}-${entry.id}`,
    section,
    activate: () => {
      close();
      navigate(listEntryRoute(entry));
    },
    content: (
      <>
        <Icon name={LIST_ICON[entry.type]} size={20} />
        <span className="search-row__title">
          <Highlighted text={entry.name} query={query} />
        </span>
      </>
    ),
  });
  const searchRow = (kind: SearchKind, label: string, hint?: string): PanelRow => ({
    key: `search-${kind}`,
    section: kind === 'all' ? '' : t('xgss相关搜索'),
    activate: () => search(kind),
    content: (
      <>
        <Icon name={kind === 'all' ? 'icon_search' : 'icon_chevron_right'} size={20} />
        <span className="search-row__title">{label}</span>
        {hint && <kbd className="search-row__hint">{hint}</kbd>}
      </>
    ),
  });

  const rows: PanelRow[] = query
    ? [
        searchRow('all', t('ckqbjg查看全部结果')),
        ...relatedLists(lists, query).map((entry) => listRow(entry, t('xglb相关列表'))),
        ...quick.map((card) => cardRow(card, t('wdsc我的收藏'))),
        searchRow('bookmark', t('qwss全文搜索'), 'Ctrl+Enter'),
        searchRow('mark', t('hxss划线搜索'), 'Ctrl+Shift+Enter'),
        searchRow('archive', t('cgdzss从归档中搜索')),
      ]
    : [
        ...history.map((keyword) => ({
          key: `history-${keyword}`,
          section: t('zjss最近搜索'),
          activate: () => {
            setBoxText(keyword);
            search('all', keyword);
          },
          remove: () => setHistory(removeSearchKeyword(keyword)),
          content: (
            <>
              <Icon name="icon_history" size={20} />
              <span className="search-row__title">{keyword}</span>
            </>
          ),
        })),
        ...recent.lists.map((entry) => listRow(entry, t('zjlb最近列表'))),
        ...recent.cards.map((card) => cardRow(card, t('zjfw最近访问'))),
      ];

  useEffect(() => setActive(0), [query]);
  useEffect(() => {
    body.current?.querySelector(`[data-row="${active}"]`)?.scrollIntoView?.({ block: 'nearest' });
  }, [active]);

  keyRef.current = (event) => {
    const mod = event.ctrlKey || event.metaKey;
    if (event.key === 'Enter' && mod && query) {
      search(event.shiftKey ? 'mark' : 'bookmark');
      return true;
    }
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      setActive((now) => stepRow(now, rows.length, event.key === 'ArrowDown' ? 1 : -1));
      return true;
    }
    if (event.key === 'Enter') {
      rows[active]?.activate();
      return true;
    }
    return false;
  };

  if (rows.length === 0) return null;
  let lastSection: string | undefined;
  const drawRow = (row: PanelRow, index: number) => {
    const heading = row.section !== lastSection && row.section ? row.section : null;
    lastSection = row.section;
    return (
      <div key={row.key}>
        {heading && <div className="search-panel__section">{heading}</div>}
        <div
          role="option"
          aria-selected={index === active}
          data-row={index}
          className={index === active ? 'search-row is-active' : 'search-row'}
          onMouseDown={(event) => event.preventDefault()}
          onMouseEnter={() => setActive(index)}
          onClick={row.activate}
        >
          {row.content}
          {row.key === 'search-all' && index === active && (
            <Icon name="icon_return" className="search-row__return" />
          )}
          {row.card && (
            <IconButton
              className="search-row__action"
              label={t('bj编辑')}
              icon={<Icon name="icon_menu_edit" />}
              onClick={(event) => {
                event.stopPropagation();
                const card = row.card;
                searchBox.setState({ text: '', headerSearchActive: false });
                if (card) Bookmark.getState().onEdit(card);
              }}
            />
          )}
          {row.remove && (
            <IconButton
              className="search-row__action"
              label={t('sc删除')}
              icon={<Icon name="icon_close" />}
              onClick={(event) => {
                event.stopPropagation();
                row.remove?.();
              }}
            />
          )}
        </div>
      </div>
    );
  };
  const drawn = rows.map(drawRow);
  // With text, "See all results" and the full searches stay put while the lists between scroll.
  const middle = query ? drawn.slice(1, -3) : drawn;
  return (
    <div className="search-panel__rows" ref={body} role="listbox" aria-label={t('ss搜索')}>
      {query && drawn[0]}
      <div
        className="search-panel__middle"
        style={query ? { maxHeight: Math.max(0, height - MIDDLE_OFFSET) } : undefined}
      >
        {middle}
      </div>
      {query && drawn.slice(-3)}
    </div>
  );
}
