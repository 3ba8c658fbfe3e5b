import { Button, Input, Popover, Tooltip } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import {
  clearCloudHistory,
  cleanVisitList,
  CreateBookmark,
  environment,
  isSuccess,
} from '../../client';
import { opensInReader } from '../../model/conversions';
import { History } from '../../model/viewStores';
import type { Card } from '../../model/wire';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { EmptyState } from '../../presentation/components/EmptyState';
import { formatDayHeading } from '../../presentation/dates';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { Icon } from '../../shell/icons/Icon';
import { TypeIcon } from '../cardList/BookmarkCard';
import { openLink, openOutside } from '../cardList/cardActions';
import { FolderPicker } from '../folders/FolderPicker';
import { searchHits, type CloudDay, type CloudEntry } from './historyEntries';
import './history.css';

/** Typing searches this long after the last key. */
const SEARCH_DELAY_MS = 600;
/** The save panel's title is the same in every language. */
const SAVE_TITLE = '收藏到 Vantu';

export type Tab = 'vantu' | 'cloud';

function Hits({ text, query }: { text: string; query: string }) {
  return (
    <>
      {searchHits(text, query).map((piece, index) =>
        piece.tone === 'hit' ? (
          <mark key={index} className="history__hit">
            {piece.text}
          </mark>
        ) : (
          piece.text
        ),
      )}
    </>
  );
}

/** A browser page: opens outside; its save button files it as a link card. */
function CloudRow({ entry, query }: { entry: CloudEntry; query: string }) {
  const { t } = useTranslation('card');
  const [saving, setSaving] = useState(false);
  const save = async (groupId: string) => {
    const reply = await CreateBookmark({ type: 0, groupId, targetURL: entry.url });
    if (!isSuccess(reply)) return;
    showToast('success', t('ybc已保存'), { duration: 1 });
    setSaving(false);
  };
  return (
    <li className="history__row">
      <button type="button" className="history__open" onClick={() => openOutside(entry.url)}>
        {entry.favicon ? (
          <img className="history__favicon" src={entry.favicon} alt="" />
        ) : (
          <Icon name="icon_type_link" size={16} />
        )}
        <span className="history__text">
          <span className="history__title">
            <Hits text={entry.title || entry.url} query={query} />
          </span>
          <span className="history__site">
            <Hits text={entry.homeUrl} query={query} />
          </span>
        </span>
      </button>
      <Popover
        open={saving}
        onOpenChange={setSaving}
        trigger="click"
        placement="right"
        title={SAVE_TITLE}
        destroyOnHidden
        content={
          <div className="history__save">
            <FolderPicker
              placeholder={t('wfl未分类')}
              onSelectTreeNode={([groupId]) => void save(groupId)}
            />
          </div>
        }
      >
        <Button
          size="small"
          type="text"
          className="history__save-button"
          aria-label={t('bcdVantu保存到Vantu')}
          icon={<Icon name="icon_plus" size={14} />}
        />
      </Popover>
    </li>
  );
}

function CloudHistory() {
  const { t } = useTranslation('card');
  const days = History((state) => state.cloudVisitHistoryList) as CloudDay[];
  const results = History((state) => state.cloudVisitHistorySearchResults) as CloudEntry[];
  const [typed, setTyped] = useState('');
  const [searched, setSearched] = useState('');
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);

  useEffect(() => {
    void History.getState().getCloudVisitHistoryList();
    return () => clearTimeout(timer.current);
  }, []);

  const type = (text: string) => {
    setTyped(text);
    clearTimeout(timer.current);
    if (!text) {
      setSearched('');
      History.setState({ cloudVisitHistorySearchResults: [], query: '' });
      return;
    }
    timer.current = setTimeout(() => {
      setSearched(text);
      void History.getState().searchCloudVisitHistory(text);
    }, SEARCH_DELAY_MS);
  };

  // A pending search or its results replace the days.
  const searching = typed !== '';
  return (
    <div className="history__cloud">
      <Input
        autoFocus
        allowClear
        placeholder={t('ss搜索')}
        value={typed}
        onChange={(event) => type(event.target.value)}
      />
      {searching ? (
        <ul className="history__list">
          {results.map((entry) => (
            <CloudRow key={entry.id} entry={entry} query={searched} />
          ))}
        </ul>
      ) : days.length === 0 ? (
        <EmptyState text={t('zwls暂无历史')} />
      ) : (
        days.map((day) => (
          <section key={day.date}>
            <h4 className="history__day">{formatDayHeading(day.date)}</h4>
            <ul className="history__list">
              {day.list.map((entry) => (
                <CloudRow key={entry.id} entry={entry} query="" />
              ))}
            </ul>
          </section>
        ))
      )}
    </div>
  );
}

function VantuHistory({ onOpened }: { onOpened: () => void }) {
  const { t } = useTranslation('card');
  const navigate = useNavigate();
  const cards = History((state) => state.visitHistoryList);
  useEffect(() => void History.getState().getVisitHistoryList(), []);
  const open = (card: Card) => {
    if (opensInReader(card)) {
      navigate(`/card?id=${encodeURIComponent(card.userSearchEngineID)}&query=true`);
    } else {
      void openLink(card);
    }
    onOpened();
  };
  if (cards.length === 0) return <EmptyState text={t('zwls暂无历史')} />;
  return (
    <ul className="history__list" aria-label={t('VantulsVantu历史')}>
      {cards.map((card) => (
        <li key={card.userSearchEngineID} className="history__row">
          <button type="button" className="history__open" onClick={() => open(card)}>
            <TypeIcon card={card} />
            <span className="history__title">{card.title || card.targetURL}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}

/** Clears the open tab's history on the service and on screen. */
export async function clearTab(tab: Tab): Promise<boolean> {
  const reply = tab === 'vantu' ? await cleanVisitList() : await clearCloudHistory();
  if (!isSuccess(reply)) return false;
  History.setState(
    tab === 'vantu'
      ? { visitHistoryList: [] }
      : { cloudVisitHistoryList: [], cloudVisitHistorySearchResults: [] },
  );
  return true;
}

function HistoryPanel({ onOpened }: { onOpened: () => void }) {
  const { t } = useTranslation('card');
  const [tab, setTab] = useState<Tab>('vantu');
  const [clearing, setClearing] = useState(false);
  const tabs: [Tab, string][] = [
    ['vantu', t('VantulsVantu历史')],
    ['cloud', t('llqyls浏览器云历史')],
  ];
  const tabName = tabs.find(([key]) => key === tab)?.[1] ?? '';
  return (
    <div className="history">
      <div className="history__bar">
        <div className="history__tabs" role="tablist">
          {tabs.map(([key, label]) => (
            <button
              key={key}
              type="button"
              role="tab"
              aria-selected={tab === key}
              className={`history__tab ${tab === key ? 'is-active' : ''}`}
              onClick={() => setTab(key)}
            >
              {label}
            </button>
          ))}
          <span className={`history__underline history__underline--${tab}`} />
        </div>
        <Tooltip title={t('ljgd了解更多')}>
          <Button
            size="small"
            type="text"
            aria-label={t('ljgd了解更多')}
            onClick={() => openOutside(`${environment.helpURL}/history-sync`)}
          >
            ?
          </Button>
        </Tooltip>
        <Button size="small" type="text" onClick={() => setClearing(true)}>
          {t('qc清除')}
        </Button>
      </div>
      <div className="history__body" role="tabpanel" aria-label={tabName}>
        {tab === 'vantu' ? <VantuHistory onOpened={onOpened} /> : <CloudHistory />}
      </div>
      <ConfirmDialog
        open={clearing}
        title={t('qc清除')}
        confirmText={t('qr确认')}
        onConfirm={() => clearTab(tab)}
        onCancel={() => setClearing(false)}
      >
        <p className="dialog-text">{t('qdqcsyjl确定清除所有记录', { type: tabName })}</p>
      </ConfirmDialog>
    </div>
  );
}

/** The navigation bar's history button and its popover. */
export function HistoryButton() {
  const { t } = useTranslation('card');
  const [open, setOpen] = useState(false);
  return (
    <Popover
      open={open}
      onOpenChange={setOpen}
      trigger="click"
      placement="rightBottom"
      destroyOnHidden
      content={<HistoryPanel onOpened={() => setOpen(false)} />}
    >
      <button
        type="button"
        className="nav-bar__settings"
        aria-label={t('fwls访问历史')}
        title={t('fwls访问历史')}
      >
        <Icon name="icon_history" size={24} />
      </button>
    </Popover>
  );
}
