import { useQuery } from '@tanstack/react-query';
import { Segmented } from 'antd';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import {
  UpdateBookmark,
  VisitBookmark,
  getBookmark,
  getFileUrl,
  getMark,
  isSuccess,
} from '../client';
import { BookmarkType } from '../model/enums';
import { hasContent } from '../model/cardRules';
import { hasSnapshot } from '../model/conversions';
import { fileReadAddressQuery } from '../model/serviceQueries';
import { Platform, Reader } from '../model/viewStores';
import type { Card, LinkedName } from '../model/wire';
import { readSetting, writeSetting } from '../model/settings';
import { IconButton } from '../presentation/components/IconButton';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { useReaderBackground } from '../presentation/theme/theme';
import { Assistant } from '../insight/assistant/Assistant';
import { PromptMenuHost } from '../insight/assistant/promptMenu';
import { InsightPanel } from '../insight/panel/InsightPanel';
import { showToast } from '../presentation/toast/toast';
import { backgroundOf } from '../shell/routes/background';
import { appEvents } from '../shell/appEvents';
import { ArticleView } from './ArticleView';
import { pulseMark } from './highlighter/highlighter';
import { markState } from './marks/markState';
import { ImageViewer } from './ImageViewer';
import { MemoEditor } from './MemoEditor';
import { Outline } from './Outline';
import { ReaderDialogs } from './ReaderDialogs';
import { ReaderIcon } from './ReaderIcon';
import { ReaderProgress } from './ReaderProgress';
import { TagFolderBar } from './TagFolderBar';
import { Toolbar } from './Toolbar';
import { firstTab, pinnedActions, readerTabs, type ReaderTab, type ToolbarKey } from './cardView';
import { columnWidth } from './layoutRules';
import { mediaPage } from './mediaPage';
import { collectHeadings, type OutlineHeading } from './outlineRules';
import { closeOverList } from './readerClose';
import { pageStep, readerKeyAction } from './readerKeys';
import {
  ReaderUI,
  getContentAndMarks,
  resetReader,
  resetReaderUI,
  togglePanel,
} from './readerState';
import { MarkBars } from './highlights/MarkBars';
import { MarkPanel } from './highlights/MarkPanel';
import { PinnedMarks } from './highlights/PinnedMarks';
import { styleCss, useReaderStyle } from './readerStyle';
import { downloadResource } from '../transfer/cardTransfer';
import { useToolbar } from './useToolbar';
import { useWindowWidth } from './useWindowWidth';
import './reader.css';

const CLOSE_FADE_MS = 250;
const JUMP_AFTER_MS = 1000;
const SNAPSHOT_SANDBOX =
  'allow-scripts allow-same-origin allow-popups allow-popups-to-escape-sandbox';

const MEDIA_TYPES = new Set<number>([
  BookmarkType.Image,
  BookmarkType.Audio,
  BookmarkType.Video,
  BookmarkType.File,
]);

/** The reader: one card full-window, over the list it was opened from or on its own. */
export default function ReaderView() {
  const location = useLocation();
  const navigate = useNavigate();
  const { t } = useTranslation('card');
  const background = backgroundOf(location);
  const query = useMemo(() => new URLSearchParams(location.search), [location.search]);
  const routeId = query.get('id') ?? '';
  const onHighlight = location.pathname === '/highlight';
  const internal = query.get('internal') === '1';
  const [card, setCard] = useState<Card | null>(null);
  const [tab, setTab] = useState<ReaderTab>('content');
  const [closing, setClosing] = useState(false);
  const [shown, setShown] = useState(false);
  const [page, setPage] = useState<HTMLElement | null>(null);
  const [headings, setHeadings] = useState<OutlineHeading[]>([]);
  const [imagesSettled, setImagesSettled] = useState(false);
  const [pinned, setPinned] = useState<ToolbarKey[]>(() => pinnedActions());
  const [appLinkHidden, setAppLinkHidden] = useState(false);
  const scroller = useRef<HTMLDivElement>(null);
  const opened = useRef<Card | null>(null);
  const deleted = useRef(false);
  const closingRef = useRef(false);
  const visited = useRef(new Set<string>());
  const jumped = useRef(false);
  const content = Reader((state) => state.readerContent);
  const marks = Reader((state) => state.readerMarks);
  const isLoading = ReaderUI((state) => state.isLoading);
  const noteEditing = ReaderUI((state) => state.noteEditEnabled);
  const noteExitTouched = ReaderUI((state) => state.noteExitTouched);
  const markPanelOpen = ReaderUI((state) => state.isMarkPanelActive);
  const insightPanelOpen = ReaderUI((state) => state.isInsightPanelActive);
  const showAssistant = ReaderUI((state) => state.showAssistant);
  const wide = Platform((state) => state.screens.lg === true);
  const [style] = useReaderStyle();
  const windowWidth = useWindowWidth();
  const readerTheme = useReaderBackground();
  const width = columnWidth(style.contentWidth, windowWidth);
  const jumpMark = query.get('mark') ?? (onHighlight ? routeId : null);

  const finishLoading = useCallback(() => ReaderUI.setState({ isLoading: false }), []);

  // Opening: the card, the visit, the first tab, then the content with its marks.
  useEffect(() => {
    let live = true;
    resetReader();
    setCard(null);
    setShown(false);
    setHeadings([]);
    setImagesSettled(false);
    jumped.current = false;
    ReaderUI.setState({ isLoading: true, noteEditEnabled: false, noteExitTouched: false });
    const open = async () => {
      let cardId = routeId;
      if (onHighlight) {
        const mark = await getMark(routeId).catch(() => undefined);
        const markCard = mark && isSuccess(mark) ? mark.data.data?.userSearchEngineID : undefined;
        cardId = markCard ?? '';
      }
      const reply = cardId ? await getBookmark(cardId).catch(() => undefined) : undefined;
      if (!live) return;
      const loaded = reply && isSuccess(reply) ? reply.data.data : undefined;
      if (!loaded) {
        navigate('/all', { replace: true });
        return;
      }
      opened.current = loaded;
      setCard(loaded);
      if (query.get('aside') === 'open' || readSetting('vantu_is_mark_panel_active')) {
        ReaderUI.setState({ isMarkPanelActive: true, isInsightPanelActive: false });
      }
      if (!visited.current.has(loaded.userSearchEngineID)) {
        visited.current.add(loaded.userSearchEngineID);
        void VisitBookmark(loaded.userSearchEngineID).catch(() => undefined);
      }
      setTab(firstTab(loaded, query.get('tab')));
      if (loaded.type === BookmarkType.Note) {
        finishLoading();
      } else if (hasContent(loaded) && !closingRef.current) {
        await getContentAndMarks(loaded.userSearchEngineID);
      } else if (MEDIA_TYPES.has(loaded.type) && loaded.resourceURL) {
        Reader.getState().setReaderContent(mediaPage(loaded, t));
      }
    };
    void open();
    return () => {
      live = false;
    };
    // A new card opens on a new id; the other query keys are read once per card.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [routeId, onHighlight]);

  // Unmount: nothing selected, nothing left in the stores.
  useEffect(
    () => () => {
      window.getSelection()?.removeAllRanges();
      resetReader();
      resetReaderUI();
    },
    [],
  );

  // The article is in place: its outline, and loading ends when the content tab shows it.
  const onContentShown = useCallback(
    (root: HTMLElement) => {
      setPage(root);
      setHeadings(collectHeadings(root));
      setShown(true);
      finishLoading();
    },
    [finishLoading],
  );

  // Jumps once per reader, a second after loading ends.
  useEffect(() => {
    if (isLoading || jumped.current || !card) return;
    jumped.current = true;
    const ghost = query.get('ghost-highlight');
    const timer = setTimeout(() => {
      const root = page ?? document;
      if (jumpMark) {
        root.querySelector(`[data-mark-id="${CSS.escape(jumpMark)}"]`)?.scrollIntoView({
          block: 'center',
          behavior: 'smooth',
        });
      } else if (ghost) {
        pulseMark(root, ghost);
      }
    }, JUMP_AFTER_MS);
    return () => clearTimeout(timer);
  }, [isLoading, card, page, jumpMark, query]);

  const close = useCallback(() => {
    const ui = ReaderUI.getState();
    if (ui.noteEditEnabled && !ui.noteExitTouched) {
      ReaderUI.setState({ noteExitTouched: true });
      return;
    }
    if (closingRef.current) return;
    window.getSelection()?.removeAllRanges();
    closingRef.current = true;
    setClosing(true);
    ReaderUI.setState({ showAssistant: false });
    setTimeout(() => {
      if (background) {
        closeOverList(background, opened.current, card, deleted.current);
        // Back to the list's own history entry when there is one, else to the list itself.
        const index = (window.history.state as { idx?: number } | null)?.idx ?? 0;
        if (index > 0) navigate(-1);
        else navigate(`${background.pathname}${background.search}`, { replace: true });
      } else {
        navigate('/all');
      }
    }, CLOSE_FADE_MS);
  }, [background, card, navigate]);

  // Esc closes (the assistant first), page keys scroll the reader.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (ReaderUI.getState().zoomImageUrl) {
        if (event.key === 'Escape') ReaderUI.setState({ zoomImageUrl: null });
        return;
      }
      const action = readerKeyAction(event);
      if (!action) return;
      event.preventDefault();
      if (action === 'close') {
        if (ReaderUI.getState().showAssistant) ReaderUI.setState({ showAssistant: false });
        else close();
        return;
      }
      const step = pageStep() * (action === 'up' ? -1 : 1);
      scroller.current?.scrollBy({ top: step, behavior: 'smooth' });
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [close]);

  // Leaving the window while a memo is being edited asks first.
  useEffect(() => {
    if (!noteEditing) return;
    const onUnload = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = t('ywbcdsj有未保存的数据');
    };
    window.addEventListener('beforeunload', onUnload);
    return () => window.removeEventListener('beforeunload', onUnload);
  }, [noteEditing, t]);

  const reloadCard = useCallback(async () => {
    if (!opened.current) return;
    const reply = await getBookmark(opened.current.userSearchEngineID).catch(() => undefined);
    if (reply && isSuccess(reply) && reply.data.data) setCard(reply.data.data);
  }, []);

  // The card's mark count follows the marks made and deleted here, so the list shows it on close.
  useEffect(() => {
    const onMarks = () => {
      const count = markState.getState().markList.length;
      setCard((shown) =>
        shown && shown.markCount !== count ? { ...shown, markCount: count } : shown,
      );
    };
    appEvents.on('UpdateMarkList', onMarks);
    return () => appEvents.off('UpdateMarkList', onMarks);
  }, []);

  useEffect(() => {
    const onTags = () => void reloadCard();
    appEvents.on('UpdateTags', onTags);
    return () => appEvents.off('UpdateTags', onTags);
  }, [reloadCard]);

  const toolbar = useToolbar({
    card,
    setCard,
    close,
    onDeleted: () => {
      deleted.current = true;
    },
    pinned,
    setPinned,
  });

  const saveTags = async (linkedTagNames: LinkedName[]) => {
    if (!card) return;
    const reply = await UpdateBookmark({
      userSearchEngineID: card.userSearchEngineID,
      linkedTagNames,
    });
    if (isSuccess(reply)) {
      await reloadCard();
      appEvents.emit('UpdateTags');
    }
  };

  const saveMemo = async () => {
    if (!card) return;
    const text = ReaderUI.getState().noteContent;
    const changed = text !== card.content;
    if (changed) {
      const reply = await UpdateBookmark({
        userSearchEngineID: card.userSearchEngineID,
        content: text,
      });
      if (!isSuccess(reply)) return;
      setCard({ ...card, ...(reply.data.data ?? {}), content: text });
      Reader.getState().setReaderContent(text);
      setTimeout(() => showToast('success', t('ybc已保存'), { duration: 1 }), 200);
    }
    ReaderUI.setState({ noteEditEnabled: false, noteExitTouched: false });
  };

  const download = async () => {
    if (!card?.resourceURL) return;
    const saved = await downloadResource(card.resourceURL);
    if (!saved) showToast('error', t('xzsb下载失败'), { duration: 1 });
  };

  const tabs = card ? readerTabs(card) : [];
  const isMemo = card?.type === BookmarkType.Note;
  // Insight reads an article's text: links and clips that have one.
  const hasInsight =
    card !== null &&
    (card.type === BookmarkType.Website || card.type === BookmarkType.Clip) &&
    hasContent(card);
  const overList = Boolean(background) || internal;
  const snapshotKey = card?.archiveName ?? '';
  // The frame's request carries no session in the desktop app, so it asks with a presigned query;
  // without one (none stored yet, or the ask failed) the plain address still works in a browser.
  const snapshotAccess = useQuery({
    ...fileReadAddressQuery(snapshotKey),
    enabled: tab === 'snapshot' && card !== null && hasSnapshot(card),
  });
  const snapshotUrl =
    !snapshotKey || snapshotAccess.fetchStatus === 'fetching'
      ? ''
      : getFileUrl({ key: snapshotKey, access: snapshotAccess.data?.query });
  const typeName = card ? t(TYPE_NAMES[card.type] ?? 'wz文章') : '';
  const showContent = tab === 'content';

  return (
    <div
      id="vantu-reader"
      ref={scroller}
      className={[
        'vantu-reader',
        readerTheme === 'grey' ? 'grey' : '',
        closing ? 'is-closing' : '',
      ].join(' ')}
    >
      <ReaderProgress />
      <header className="reader-header">
        <div className="reader-header__left">
          {overList ? (
            noteEditing && noteExitTouched ? (
              <button type="button" className="reader-discard" onClick={close}>
                {t('fqbj放弃编辑')}
              </button>
            ) : (
              <IconButton
                label={t('gb关闭')}
                icon={<ReaderIcon name="close" size={20} />}
                onClick={close}
              />
            )
          ) : (
            <a
              className="reader-logo"
              href="/all"
              aria-label="Vantu"
              onClick={(e) => (e.preventDefault(), navigate('/all'))}
            >
              <ReaderIcon name="logo" size={24} />
            </a>
          )}
        </div>
        <div className="reader-header__center">
          {tabs.length > 0 && (
            <Segmented<ReaderTab>
              value={tab}
              onChange={(value) => {
                if (value === 'webpage') toolbar.openLink();
                else setTab(value);
              }}
              options={tabs.map((value) => ({
                value,
                label:
                  value === 'content'
                    ? typeName
                    : value === 'webpage'
                      ? t('ywy原网页')
                      : t('kz快照'),
              }))}
            />
          )}
        </div>
        <div className="reader-header__right">
          {card && MEDIA_TYPES.has(card.type) && card.resourceURL && (
            <IconButton
              label={t('xz下载')}
              icon={<ReaderIcon name="download" />}
              onClick={() => void download()}
            />
          )}
          {isMemo &&
            (noteEditing ? (
              <button
                type="button"
                className="reader-text-button"
                disabled={!ReaderUI.getState().noteContent.trim()}
                onClick={() => void saveMemo()}
              >
                {t('wc完成')}
              </button>
            ) : (
              <button
                type="button"
                className="reader-text-button"
                onClick={() =>
                  ReaderUI.setState({ noteEditEnabled: true, noteContent: card?.content ?? '' })
                }
              >
                {t('bj编辑')}
              </button>
            ))}
          {card && hasInsight && (
            <IconButton
              label={t('insight$dc洞察')}
              active={insightPanelOpen}
              aria-pressed={insightPanelOpen}
              icon={<ReaderIcon name="insight" />}
              onClick={() => togglePanel('insight')}
            />
          )}
          {card && !isMemo && (
            <IconButton
              label={t('highlights/all$bzlb标注列表')}
              active={markPanelOpen}
              aria-pressed={markPanelOpen}
              icon={<ReaderIcon name="marks" />}
              onClick={() => {
                togglePanel('mark');
                writeSetting('vantu_is_mark_panel_active', ReaderUI.getState().isMarkPanelActive);
              }}
            />
          )}
          {card && <Toolbar actions={toolbar.actions} pinned={pinned} />}
        </div>
      </header>
      <main className="reader-body">
        {card && showContent && page && !isMemo && (
          <Outline
            headings={headings}
            scroller={scroller.current}
            page={page}
            imagesSettled={imagesSettled}
            windowWidth={windowWidth}
            articleWidth={width}
          />
        )}
        {card && isMemo && (
          <div className="reader-column" style={{ maxWidth: width, ...styleCss(style) }}>
            <MemoEditor text={card.content} />
          </div>
        )}
        {card && !isMemo && content !== null && (
          <div
            className={`reader-column${shown ? ' is-shown' : ''}`}
            hidden={!showContent}
            style={{ maxWidth: width, ...styleCss(style) }}
          >
            <ArticleView
              html={content}
              cardId={card.userSearchEngineID}
              askAI={hasInsight}
              marks={marks}
              layoutKey={`${width}-${style.fontSize}-${style.linHeight}-${style.fontFamily}`}
              mediaTextOpen={marks.some((mark) => mark.type === 0)}
              onContentShown={onContentShown}
              onImagesSettled={() => setImagesSettled(true)}
              onOpenImage={(src) => ReaderUI.setState({ zoomImageUrl: src })}
              onDownload={() => void download()}
            />
          </div>
        )}
        {card && tab === 'snapshot' && snapshotUrl && (
          <iframe
            className="reader-snapshot"
            title={t('kz快照')}
            src={snapshotUrl}
            sandbox={SNAPSHOT_SANDBOX}
            onLoad={finishLoading}
            onError={finishLoading}
          />
        )}
      </main>
      {card && !isMemo && markPanelOpen && <MarkPanel card={card} />}
      {card && !isMemo && !markPanelOpen && !insightPanelOpen && wide && <MarkBars />}
      {card && !isMemo && <PinnedMarks />}
      {card && hasInsight && insightPanelOpen && <InsightPanel card={card} />}
      {card && showAssistant && <Assistant card={card} />}
      <PromptMenuHost />
      {card && (
        <TagFolderBar card={card} onTagsChange={saveTags} onFolderClick={toolbar.editFolder} />
      )}
      {/* Inside the desktop app there is no other app to view it in. */}
      {!background && !internal && !window.__VANTU_HOST__ && !appLinkHidden && card && (
        <div className="reader-app-link">
          <a
            href={`vantu://${onHighlight ? 'highlight' : 'card'}?id=${encodeURIComponent(routeId)}`}
          >
            {t('zyyzck在应用中查看')}
          </a>
          <button type="button" aria-label={t('gb关闭')} onClick={() => setAppLinkHidden(true)}>
            <ReaderIcon name="close" size={12} />
          </button>
        </div>
      )}
      <ImageViewer />
      <ReaderDialogs card={card} toolbar={toolbar} />
    </div>
  );
}

const TYPE_NAMES: Record<number, string> = {
  [BookmarkType.Website]: 'wz文章',
  [BookmarkType.Clip]: 'pd片段',
  [BookmarkType.Note]: 'sj速记',
  [BookmarkType.Image]: 'tp图片',
  [BookmarkType.Audio]: 'yp音频',
  [BookmarkType.Video]: 'sp视频',
  [BookmarkType.File]: 'wj文件',
};
