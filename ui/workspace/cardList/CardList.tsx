import { useVirtualizer } from '@tanstack/react-virtual';
import { Button, Dropdown } from 'antd';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { KeyboardEvent, MouseEvent, ReactNode } from 'react';
import { useLocation, useNavigate, type Location } from 'react-router-dom';
import { Bookmark } from '../../model/bookmarkStore';
import type { ListRoute } from '../../model/cardPatch';
import { canDragCard } from '../../model/dropRules';
import {
  cardRowHeight,
  columnCount,
  hasContent,
  isCardLayout,
  LIST_ROW_ESTIMATE,
  rowPosition,
  rowsOf,
  showsEndMarker,
} from '../../model/cardRules';
import { useLibraryFolders } from '../../model/libraryData';
import { isArchiveRoute, isSearchRoute } from '../../model/listQuery';
import { useFetchArchivedBookmarks, useFetchBookmarks } from '../../model/useFetchBookmarks';
import type { Card } from '../../model/wire';
import { toMenuItems } from '../../presentation/components/actionMenu';
import { EmptyState } from '../../presentation/components/EmptyState';
import { SkeletonRows } from '../../presentation/components/SkeletonRows';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { cardDialogs } from '../cardDialogs';
import { BookmarkCard } from './BookmarkCard';
import { openLink } from './cardActions';
import { cardMenuItems } from './cardMenu';
import { ColumnHeader } from './ColumnHeader';
import { endCardDrag, openedOver, startCardDrag } from './dragCard';
import { ListDialogs } from './ListDialogs';
import { TagEditor } from '../tags/TagEditor';
import { BatchDialogs } from '../batch/BatchDialogs';
import { clickSelects, exitBatch, toggleCard } from '../batch/selection';
import { MoveCardDialog } from '../folders/MoveCardDialog';
import { onListReload, reloadList, useCardListState } from './listControls';
import './CardList.css';
import { useElementWidth } from '../../presentation/components/useElementWidth';

/** The end marker's text is the same in every language. */
const END_MARKER = '已到底部';
/** Scrolled this far, the separator line shows at the top. */
const SEPARATOR_AFTER = 8;

type Paging = ReturnType<typeof useFetchBookmarks>;

const FOCUS_STEP: Record<string, number> = {
  ArrowDown: 1,
  ArrowRight: 1,
  ArrowUp: -1,
  ArrowLeft: -1,
};

/** Arrow keys move the focus from card to card in display order. */
function moveFocus(event: KeyboardEvent<HTMLElement>): void {
  const step = FOCUS_STEP[event.key];
  const current = event.target;
  if (!step || !(current instanceof HTMLElement) || current.tagName !== 'ARTICLE') return;
  const cards = [...event.currentTarget.querySelectorAll<HTMLElement>('article')];
  const next = cards[cards.indexOf(current) + step];
  if (!next) return;
  event.preventDefault();
  next.focus();
  next.scrollIntoView({ block: 'nearest' });
}

const routeOf = (location: Location): ListRoute => ({
  pathname: location.pathname,
  query: Object.fromEntries(new URLSearchParams(location.search)),
});

/** Folder names by id, for cards that do not carry their folder's name. */
function useFolderNames(): Map<string, string> {
  // Views without the library sidebar (tags, archive) still name the cards' folders.
  const { folderList: folders, inbox } = useLibraryFolders();
  const inboxId = inbox?.groupId;
  return useMemo(() => {
    const names = new Map(folders.map((folder) => [folder.groupId, folder.groupName]));
    if (inboxId) names.delete(inboxId);
    return names;
  }, [folders, inboxId]);
}

interface MenuAt {
  card: Card;
}

function ListBody({
  archived,
  paging,
  route,
}: {
  archived: boolean;
  paging: Paging;
  route: ListRoute;
}) {
  const { t } = useTranslation('card');
  const navigate = useNavigate();
  const location = useLocation();
  const cards = useCardListState(archived, (state) => state.dataSource);
  const layout = useCardListState(archived, (state) => state.layout);
  const batchMode = Bookmark((state) => state.batchMode);
  const selection = Bookmark((state) => state.batchBookmarks);
  const dialogs = cardDialogs();
  const folderNames = useFolderNames();
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  const width = useElementWidth(scroller);
  const [scrolled, setScrolled] = useState(false);
  const [menu, setMenu] = useState<MenuAt | null>(null);
  const requested = useRef(new Set<number>());

  const cardLike = isCardLayout(layout);
  const columns = columnCount(layout, width);
  const rows = useMemo(() => rowsOf(cards, columns), [cards, columns]);
  const selected = useMemo(
    () => new Set(selection.map((card) => card.userSearchEngineID)),
    [selection],
  );

  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller,
    estimateSize: (index) =>
      cardLike ? cardRowHeight(layout, index === rows.length - 1) : LIST_ROW_ESTIMATE,
    overscan: 3,
    paddingEnd: cardLike ? 0 : 96,
  });

  // Fixed heights change with the layout and the last row; list rows are measured again.
  useEffect(() => virtualizer.measure(), [virtualizer, layout, columns, rows.length]);

  // A reload starts paging over, so every range may ask again.
  useEffect(() => onListReload(archived, () => requested.current.clear()), [archived]);

  const items = virtualizer.getVirtualItems();
  const lastInView = items.length > 0 ? items[items.length - 1].index : -1;
  useEffect(() => {
    if (!paging.initialized || paging.loadError || paging.loaded) return;
    if (lastInView < rows.length - 1 || requested.current.has(rows.length)) return;
    requested.current.add(rows.length);
    void paging.getBookmarkList(() => undefined).catch(() => undefined);
  }, [lastInView, rows.length, paging]);

  const openOver = useCallback(
    (to: string) => navigate(to, { state: { background: location } }),
    [navigate, location],
  );
  const toggleSelect = toggleCard;

  const open = (card: Card, event: { ctrlKey: boolean; metaKey: boolean }) => {
    if (menu) return;
    if (clickSelects(batchMode, event)) {
      toggleCard(card);
      return;
    }
    if (hasContent(card)) openOver(`/card?id=${encodeURIComponent(card.userSearchEngineID)}`);
    else void openLink(card);
  };
  const showMenu = (card: Card, event: MouseEvent) => {
    event.preventDefault();
    if (batchMode) return;
    setMenu({ card });
  };
  const endDrag = () => {
    endCardDrag();
    // A navigation entry switched sections over this list during the drag: come back to it.
    if (openedOver()) navigate(-1);
  };

  const empty = cards.length === 0;
  const searching = isSearchRoute(route.pathname);
  let state: ReactNode = null;
  if (empty) {
    if (!paging.initialized || (paging.loading && !searching)) {
      state = (
        <SkeletonRows
          count={cardLike ? 6 : 8}
          variant={cardLike ? 'tile' : 'row'}
          label={t('zzjz正在加载')}
        />
      );
    } else if (searching && paging.loading) {
      state = <EmptyState text={t('ssz搜索中')} />;
    } else if (!paging.isExsit) {
      state = <EmptyState tone="error" text={t('bqgnrybcz抱歉该内容已不存在')} />;
    } else if (paging.loadError) {
      state = (
        <EmptyState
          tone="error"
          text={t('hqsjsb获取数据失败')}
          action={<Button onClick={() => reloadList(archived)}>{t('cs重试')}</Button>}
        />
      );
    } else {
      state = <EmptyState text={t(searching ? 'wjg无结果' : 'zwnr暂无内容')} />;
    }
  }

  return (
    <div className={`card-list card-list--${layout}`}>
      {!cardLike && <ColumnHeader archived={archived} />}
      <div className={`card-list__separator ${scrolled ? 'is-visible' : ''}`} />
      {/* One menu for the list, opened at the pointer on the card that was right-clicked. */}
      <Dropdown
        open={menu !== null}
        onOpenChange={(open) => !open && setMenu(null)}
        trigger={['contextMenu']}
        destroyOnHidden
        menu={{
          items: menu
            ? toMenuItems(
                cardMenuItems(menu.card, { route, dialogs, t, openOver, navigate, toggleSelect }),
              )
            : [],
          onClick: () => setMenu(null),
          style: { width: 178 },
        }}
      >
        <div
          className="card-list__scroller"
          ref={setScroller}
          role="list"
          aria-label={t('kplb卡片列表')}
          aria-busy={paging.loading}
          onScroll={(event) => setScrolled(event.currentTarget.scrollTop >= SEPARATOR_AFTER)}
          onKeyDown={moveFocus}
        >
          {state ?? (
            <div className="card-list__rows" style={{ height: virtualizer.getTotalSize() }}>
              {items.map((item) => {
                const row = rows[item.index];
                return (
                  <div
                    key={item.key}
                    data-index={item.index}
                    ref={cardLike ? undefined : virtualizer.measureElement}
                    className="card-list__row"
                    role="presentation"
                    style={{
                      transform: `translateY(${item.start}px)`,
                      height: cardLike ? item.size : undefined,
                      gridTemplateColumns: cardLike
                        ? `repeat(${columns}, minmax(0, 1fr))`
                        : undefined,
                    }}
                  >
                    {row?.map((card) => (
                      <div
                        role="listitem"
                        key={card.userSearchEngineID}
                        className="card-list__cell"
                      >
                        <BookmarkCard
                          dataSource={card}
                          layout={layout}
                          folderName={folderNames.get(card.groupId)}
                          position={cardLike ? undefined : rowPosition(item.index, rows.length)}
                          draggable={canDragCard(card, batchMode)}
                          selected={selected.has(card.userSearchEngineID)}
                          batchMode={batchMode}
                          onEditTag={dialogs.editTags && (() => dialogs.editTags?.(card))}
                          onOpen={(event) => open(card, event)}
                          onMenu={(event) => showMenu(card, event)}
                          onToggleSelect={() => toggleSelect(card)}
                          onDragStart={(event) => startCardDrag(event, card, layout)}
                          onDragEnd={endDrag}
                        />
                      </div>
                    ))}
                  </div>
                );
              })}
            </div>
          )}
          {!state && showsEndMarker(paging.loaded, cards.length) && (
            <div className="card-list__end">{END_MARKER}</div>
          )}
        </div>
      </Dropdown>
      <ListDialogs />
      <BatchDialogs />
      <TagEditor />
      <MoveCardDialog />
    </div>
  );
}

export function LibraryCards({ route }: { route: ListRoute }) {
  const paging = useFetchBookmarks(route);
  return <ListBody archived={false} paging={paging} route={route} />;
}

export function ArchivedCards({ route }: { route: ListRoute }) {
  const paging = useFetchArchivedBookmarks(route);
  return <ListBody archived paging={paging} route={route} />;
}

/**
 * The card list of the current route: library views and search read `BookmarkList`, archive
 * views `ArchiveList`. A new route entry mounts a fresh list.
 */
export function CardList() {
  const location = useLocation();
  const route = routeOf(location);
  // Leaving the list (another route entry, or unmounting) ends any selection made on it.
  useEffect(() => exitBatch, [location.key]);
  return isArchiveRoute(location.pathname) ? (
    <ArchivedCards key={location.key} route={route} />
  ) : (
    <LibraryCards key={location.key} route={route} />
  );
}
