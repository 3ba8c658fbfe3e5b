import { useInfiniteQuery } from '@tanstack/react-query';
import { useVirtualizer } from '@tanstack/react-virtual';
import { Button, Checkbox, Dropdown } from 'antd';
import { useEffect, useMemo, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { CARD_COLUMN_WIDTH, rowsOf } from '../../model/cardRules';
import { trashedBookmarksInfiniteQuery } from '../../model/libraryQueries';
import type { Card } from '../../model/wire';
import { toMenuItems } from '../../presentation/components/actionMenu';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { EmptyState } from '../../presentation/components/EmptyState';
import { SkeletonRows } from '../../presentation/components/SkeletonRows';
import { tn } from '../../presentation/i18n/translate';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { Icon } from '../../shell/icons/Icon';
import { BookmarkCard } from '../cardList/BookmarkCard';
import { deleteForGood, emptyBin, restoreToInbox } from './recycleActions';
import {
  allToggledInBin,
  clearRecycleSelection,
  pagesArrivedInBin,
  recycleSelection,
  toggledInBin,
} from './recycleSelection';
import './recycle.css';
import { useElementWidth } from '../../presentation/components/useElementWidth';

const ROW_HEIGHT = 216;
const LAST_ROW_EXTRA = 90;

type Ask = { kind: 'delete'; cards: Card[] } | { kind: 'clear' } | null;

/** "Recently Deleted": the deleted cards, restored to the inbox or deleted for good. */
export function RecycleBin() {
  const { t, tc } = useTranslation('card');
  const navigate = useNavigate();
  const pages = useInfiniteQuery(trashedBookmarksInfiniteQuery());
  const loaded = useMemo(() => pages.data?.pages.flatMap((page) => page.list) ?? [], [pages.data]);
  const total = pages.data?.pages[0]?.total ?? 0;
  const selection = recycleSelection();
  const selected = selection.selectedBookmarks;
  const batchMode = selected.length > 0;
  const [ask, setAsk] = useState<Ask>(null);
  const [menuAt, setMenuAt] = useState<{ card: Card; x: number; y: number } | null>(null);
  const menu = menuAt?.card ?? null;
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  const columns = Math.max(1, Math.floor(useElementWidth(scroller) / CARD_COLUMN_WIDTH));
  const rowCount = Math.ceil(Math.max(total, loaded.length) / columns);
  const rows = useMemo(() => rowsOf(loaded, columns), [loaded, columns]);
  const chosen = useMemo(
    () => new Set(selected.map((card) => card.userSearchEngineID)),
    [selected],
  );

  // Leaving the page ends batch mode.
  useEffect(() => clearRecycleSelection, []);
  useEffect(() => recycleSelection.setState((state) => pagesArrivedInBin(state, loaded)), [loaded]);

  const virtualizer = useVirtualizer({
    count: rowCount,
    getScrollElement: () => scroller,
    estimateSize: (index) => ROW_HEIGHT + (index === rowCount - 1 ? LAST_ROW_EXTRA : 0),
    overscan: 2,
  });
  useEffect(() => virtualizer.measure(), [virtualizer, rowCount, columns]);
  const items = virtualizer.getVirtualItems();
  const lastShown = items.length > 0 ? items[items.length - 1].index : -1;
  useEffect(() => {
    if (lastShown >= rows.length - 1 && pages.hasNextPage && !pages.isFetchingNextPage) {
      void pages.fetchNextPage();
    }
  }, [lastShown, rows.length, pages]);

  const toggle = (card: Card) => recycleSelection.setState((state) => toggledInBin(state, card));
  const tickAll = () => {
    const next = allToggledInBin(recycleSelection.getState(), loaded, total);
    recycleSelection.setState(next);
    if (next.selectAllEnabled && loaded.length < total) {
      const text = tn('card', 'yxzgkp已选择个卡片', { count: loaded.length });
      showToast('info', text.replace('<br></br>', '\n'), { duration: 3 });
    }
  };
  const openReader = (card: Card) =>
    navigate(`/card?id=${encodeURIComponent(card.userSearchEngineID)}&query=true`);
  const clickCard = (card: Card, event: MouseEvent<Element> | KeyboardEvent<Element>) => {
    event.preventDefault();
    if (batchMode) {
      toggle(card);
      return;
    }
    // A key press has no pointer: the menu opens at the card's corner.
    const box = event.currentTarget.getBoundingClientRect();
    setMenuAt(
      'clientX' in event
        ? { card, x: event.clientX, y: event.clientY }
        : { card, x: box.left + 16, y: box.top + 16 },
    );
  };

  const everything = batchMode && selected.length >= Math.max(loaded.length, total);
  const header = batchMode ? (
    <div className="recycle-bin__header" role="toolbar" aria-label={t('plcz批量操作')}>
      <Checkbox checked={everything} indeterminate={!everything} onChange={tickAll}>
        <span className="recycle-bin__title">{tc('zjsc最近删除')}</span>
      </Checkbox>
      <span className="recycle-bin__note">{t('gxzx个选中项', { count: selected.length })}</span>
      <Button onClick={clearRecycleSelection}>{t('tcplbj退出批量编辑')}</Button>
      <span className="recycle-bin__spacer" />
      <Button onClick={() => void restoreToInbox(selected, openReader)}>
        {t('hfdwfl恢复到未分类')}
      </Button>
      <Button danger onClick={() => setAsk({ kind: 'delete', cards: selected })}>
        {t('yjsc永久删除')}
      </Button>
    </div>
  ) : (
    <div className="recycle-bin__header">
      <h2 className="recycle-bin__title">{tc('zjsc最近删除')}</h2>
      <span className="recycle-bin__note">
        {total > 0 || loaded.length > 0
          ? t('hszcg30tdkpjbzdsc回收站超过30天的卡片将被自动删除')
          : t('myzjscdnr没有最近删除的内容')}
      </span>
      <span className="recycle-bin__spacer" />
      {loaded.length > 0 && (
        <Button danger onClick={() => setAsk({ kind: 'clear' })}>
          {t('qkqb清空全部')}
        </Button>
      )}
    </div>
  );

  let body;
  if (pages.isPending) {
    body = <SkeletonRows count={6} variant="tile" label={t('zzjz正在加载')} />;
  } else if (pages.isError) {
    body = <EmptyState tone="error" text={t('hqsjsb获取数据失败')} />;
  } else if (loaded.length === 0) {
    body = <EmptyState text={t('myzjscdnr没有最近删除的内容')} />;
  }

  return (
    <section className="recycle-bin" aria-label={tc('zjsc最近删除')}>
      {header}
      {/* The card menu opens at the pointer, for a click as for a right-click. */}
      <Dropdown
        open={menu !== null}
        onOpenChange={(open) => !open && setMenuAt(null)}
        trigger={[]}
        placement="bottomLeft"
        destroyOnHidden
        menu={{
          items: menu
            ? toMenuItems([
                {
                  label: t('xz选择'),
                  icon: <Icon name="icon_menu_select" size={16} />,
                  onAction: () => toggle(menu),
                },
                {
                  label: t('hfdwfl恢复到未分类'),
                  icon: <Icon name="icon_menu_restore" size={16} />,
                  onAction: () => void restoreToInbox([menu], openReader),
                },
                {
                  label: t('yjsc永久删除'),
                  icon: <Icon name="icon_menu_delete" size={16} />,
                  onAction: () => setAsk({ kind: 'delete', cards: [menu] }),
                },
              ])
            : [],
          onClick: () => setMenuAt(null),
          style: { width: 178 },
        }}
      >
        <span
          className="recycle-bin__menu-anchor"
          style={menuAt ? { left: menuAt.x, top: menuAt.y } : undefined}
        />
      </Dropdown>
      <div
        className="recycle-bin__scroller"
        ref={setScroller}
        role="list"
        aria-label={tc('zjsc最近删除')}
      >
        {body ?? (
          <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
            {items.map((item) => {
              const row = rows[item.index];
              return (
                <div
                  key={item.key}
                  className="recycle-bin__row"
                  style={{
                    transform: `translateY(${item.start}px)`,
                    gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`,
                  }}
                >
                  {row ? (
                    row.map((card) => (
                      <div key={card.userSearchEngineID} role="listitem" className="recycle-card">
                        <BookmarkCard
                          dataSource={card}
                          layout="card"
                          draggable={false}
                          selected={chosen.has(card.userSearchEngineID)}
                          batchMode={batchMode}
                          onOpen={(event) => clickCard(card, event)}
                          onMenu={(event) => clickCard(card, event)}
                          onToggleSelect={() => toggle(card)}
                        />
                      </div>
                    ))
                  ) : (
                    <SkeletonRows count={columns} variant="tile" label={t('zzjz正在加载')} />
                  )}
                </div>
              );
            })}
          </div>
        )}
      </div>
      <ConfirmDialog
        open={ask?.kind === 'delete'}
        title={t('yjsc永久删除')}
        confirmText={t('sc删除')}
        danger
        onConfirm={() => (ask?.kind === 'delete' ? deleteForGood(ask.cards) : true)}
        onCancel={() => setAsk(null)}
      >
        <p className="dialog-text">
          {ask?.kind === 'delete' && ask.cards.length === 1
            ? t('yjscbt永久删除标题', { title: ask.cards[0].title || ask.cards[0].targetURL })
            : t('yjscgkp永久删除个卡片', { count: ask?.kind === 'delete' ? ask.cards.length : 0 })}
        </p>
      </ConfirmDialog>
      <ConfirmDialog
        open={ask?.kind === 'clear'}
        title={t('qkqb清空全部')}
        confirmText={t('qkqb清空全部')}
        danger
        onConfirm={emptyBin}
        onCancel={() => setAsk(null)}
      >
        <p className="dialog-text">{t('yjscsykpcczbkcx永久删除所有卡片此操作不可撤销')}</p>
      </ConfirmDialog>
    </section>
  );
}
