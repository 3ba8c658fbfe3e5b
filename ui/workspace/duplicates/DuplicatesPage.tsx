import { useQuery } from '@tanstack/react-query';
import { Button, Dropdown, Radio } from 'antd';
import { useEffect, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { create } from 'zustand';
import { Bookmark } from '../../model/bookmarkStore';
import { reloadDuplicates, removeDeletedDuplicates } from '../../model/cacheRules';
import { hasContent } from '../../model/cardRules';
import { dupLinkDetectListQuery } from '../../model/libraryQueries';
import { BookmarkList } from '../../model/listStores';
import type { Card } from '../../model/wire';
import { toMenuItems } from '../../presentation/components/actionMenu';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { EmptyState } from '../../presentation/components/EmptyState';
import { SkeletonRows } from '../../presentation/components/SkeletonRows';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { confirmBatchArchive, confirmBatchDelete } from '../batch/batchActions';
import { clickSelects, exitBatch, toggleCard } from '../batch/selection';
import { BookmarkCard } from '../cardList/BookmarkCard';
import { openLink } from '../cardList/cardActions';
import { cardMenuItems } from '../cardList/cardMenu';
import { cardDialogs } from '../cardDialogs';
import { selectForMe, type DupType, type SelectChoice } from './dupRules';
import './duplicates.css';

/** The chosen tab, kept while the app runs. */
const dupView = create<{ tab: 'url' | 'title' }>()(() => ({ tab: 'url' }));

const typeOf = (tab: 'url' | 'title'): DupType => (tab === 'url' ? 0 : 1);

function SelectForMe({ type, cards }: { type: DupType; cards: Card[] }) {
  const { t } = useTranslation('settings/dup-link-detect');
  const [open, setOpen] = useState(false);
  const [choice, setChoice] = useState<SelectChoice>(1);
  const confirm = () => {
    const chosen = selectForMe(cards, choice, type);
    if (chosen.length > 0) {
      Bookmark.getState().setBatchMode(true);
      Bookmark.getState().setBatchBookmarks(chosen);
    }
    return true;
  };
  return (
    <>
      <Button onClick={() => setOpen(true)}>{t('wwxz为我选择')}</Button>
      <ConfirmDialog
        open={open}
        title={t('rhxz如何选择')}
        onConfirm={confirm}
        onCancel={() => setOpen(false)}
      >
        <Radio.Group
          className="duplicates__choices"
          value={choice}
          onChange={(event) => setChoice(event.target.value as SelectChoice)}
        >
          <Radio value={1}>{t('jxzjzwpzdkp仅选择较早未批注的卡片')}</Radio>
          <Radio value={2}>{t('jxzjzydkp仅选择较早已读的卡片')}</Radio>
          <Radio value={3}>{t('xzsyjzkp选择所有较早卡片')}</Radio>
        </Radio.Group>
      </ConfirmDialog>
    </>
  );
}

function BatchBar({ type }: { type: DupType }) {
  const { t } = useTranslation(['settings/dup-link-detect', 'card']);
  const selected = Bookmark((state) => state.batchBookmarks);
  const [asking, setAsking] = useState<'archive' | 'delete' | null>(null);
  const del = async () => {
    const ids = selected.map((card) => card.userSearchEngineID);
    const done = await confirmBatchDelete();
    if (done) {
      removeDeletedDuplicates(type, ids);
      exitBatch();
    }
    return done;
  };
  const archive = async () => {
    const done = await confirmBatchArchive();
    if (done) {
      Bookmark.getState().setBatchBookmarks([]);
      void reloadDuplicates();
    }
    return done;
  };
  return (
    <div className="duplicates__batch">
      <span>{t('gxzx个选中项', { count: selected.length })}</span>
      <Button onClick={() => setAsking('archive')}>{t('gd归档')}</Button>
      <Button danger onClick={() => setAsking('delete')}>
        {t('sc删除')}
      </Button>
      <Button onClick={exitBatch}>{t('tcplbj退出批量编辑')}</Button>
      <ConfirmDialog
        open={asking === 'archive'}
        title={t('gdkp归档卡片')}
        confirmText={t('gdqr归档确认')}
        onConfirm={archive}
        onCancel={() => setAsking(null)}
      >
        {t('qdygdsyxzdkp确定要归档所有选中的卡片')}
      </ConfirmDialog>
      <ConfirmDialog
        open={asking === 'delete'}
        title={t('scxxkp删除这些卡片')}
        danger
        confirmText={t('sc删除')}
        onConfirm={del}
        onCancel={() => setAsking(null)}
      >
        <p>{t('qdscsyxzkp确定删除所有选中卡片')}</p>
        <p className="duplicates__note">
          {t('scdnrjbl30tkzszzjsckhhf删除的内容将保留30天可在设置最近删除中查看或恢复')}
        </p>
      </ConfirmDialog>
    </div>
  );
}

/** The duplicate-link page: cards saved twice, by address or by title, and ways to clear them. */
export function DuplicatesPage() {
  const { t } = useTranslation(['settings/dup-link-detect', 'card', 'settings']);
  const navigate = useNavigate();
  const location = useLocation();
  const tab = dupView((state) => state.tab);
  const type = typeOf(tab);
  const list = useQuery(dupLinkDetectListQuery(type));
  const cards = BookmarkList((state) => state.dataSource);
  const batchMode = Bookmark((state) => state.batchMode);
  const selection = Bookmark((state) => state.batchBookmarks);
  const dialogs = cardDialogs();
  const [menu, setMenu] = useState<Card | null>(null);
  const route = { pathname: location.pathname, query: {} };

  // The visible tab's list lives in the library store, so that card actions patch it.
  useEffect(() => {
    BookmarkList.getState().setBookmarkList(list.data ?? []);
  }, [list.data]);
  useEffect(
    () => () => {
      exitBatch();
      BookmarkList.getState().setBookmarkList([]);
    },
    [],
  );

  const choose = (next: 'url' | 'title') => {
    exitBatch();
    dupView.setState({ tab: next });
  };
  const open = (card: Card, event: { ctrlKey: boolean; metaKey: boolean }) => {
    if (menu) return;
    if (clickSelects(batchMode, event)) return toggleCard(card);
    if (hasContent(card)) {
      navigate(`/card?id=${encodeURIComponent(card.userSearchEngineID)}`, {
        state: { background: location },
      });
    } else void openLink(card);
  };
  const selected = new Set(selection.map((card) => card.userSearchEngineID));

  let body;
  if (list.isPending) {
    body = <SkeletonRows count={6} variant="tile" label={t('zzjccflj正在检测重复链接')} />;
  } else if (cards.length === 0) {
    body = <EmptyState text={t('mycfnr没有重复内容')} />;
  } else {
    body = (
      <Dropdown
        open={menu !== null}
        onOpenChange={(next) => !next && setMenu(null)}
        trigger={['contextMenu']}
        destroyOnHidden
        menu={{
          items: menu
            ? toMenuItems(
                cardMenuItems(menu, {
                  route,
                  dialogs,
                  t,
                  openOver: (to) => navigate(to, { state: { background: location } }),
                  navigate,
                  toggleSelect: toggleCard,
                }),
              )
            : [],
          onClick: () => setMenu(null),
          style: { width: 178 },
        }}
      >
        <div className="duplicates__grid" role="list" aria-label={t('cflj重复链接')}>
          {cards.map((card) => (
            <div role="listitem" key={card.userSearchEngineID} className="duplicates__cell">
              <BookmarkCard
                dataSource={card}
                layout="card"
                draggable={false}
                selected={selected.has(card.userSearchEngineID)}
                batchMode={batchMode}
                onEditTag={dialogs.editTags && (() => dialogs.editTags?.(card))}
                onOpen={(event) => open(card, event)}
                onMenu={(event) => {
                  event.preventDefault();
                  if (!batchMode) setMenu(card);
                }}
                onToggleSelect={() => toggleCard(card)}
              />
            </div>
          ))}
        </div>
      </Dropdown>
    );
  }

  return (
    <section className="duplicates">
      <div className="duplicates__bar">
        <div role="tablist" aria-label={t('cflj重复链接')} className="duplicates__tabs">
          {(['url', 'title'] as const).map((item) => (
            <button
              key={item}
              type="button"
              role="tab"
              aria-selected={item === tab}
              className="duplicates__tab"
              onClick={() => choose(item)}
            >
              {item === 'url' ? t('cflj重复链接tab') : t('cfbt重复标题')}
            </button>
          ))}
        </div>
        {batchMode && selection.length > 0 ? (
          <BatchBar type={type} />
        ) : (
          <SelectForMe type={type} cards={cards} />
        )}
      </div>
      {body}
    </section>
  );
}
