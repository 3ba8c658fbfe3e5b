import { Checkbox, Dropdown, Modal } from 'antd';
import { useEffect, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { hasContent } from '../../model/cardRules';
import { MarkType } from '../../model/enums';
import { Mark as MarkSummary } from '../../model/libraryStores';
import { MarkList as MarkListStore } from '../../model/listStores';
import { useFetchMarks } from '../../model/useFetchMarks';
import type { Card, Mark } from '../../model/wire';
import { toMenuItems, type MenuItem } from '../../presentation/components/actionMenu';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { EmptyState } from '../../presentation/components/EmptyState';
import { SkeletonRows } from '../../presentation/components/SkeletonRows';
import { useElementWidth } from '../../presentation/components/useElementWidth';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { TypeIcon } from '../../workspace/cardList/BookmarkCard';
import { removeMark, saveNote, type NoteOutcome } from './highlightActions';
import { useHighlightsHeading } from './HighlightsHeader';
import { markImageUrl, MarkList } from './MarkList';
import { colorItems, copyExportItems, shareMarkItem } from './markMenu';
import { cardIdOf, colorOf, gridColumns, visibleRows } from './markRules';

const NAMESPACES = ['highlights/all', 'card'] as const;

/** Toggles a mark in the selection; the first selection turns batch mode on. */
function toggleSelected(mark: Mark) {
  const { batchMarks, setBatchMarks, setBatchMode, batchMode } = MarkSummary.getState();
  const chosen = batchMarks.some((item) => item.markID === mark.markID);
  setBatchMarks(
    chosen ? batchMarks.filter((item) => item.markID !== mark.markID) : [...batchMarks, mark],
  );
  if (!batchMode) setBatchMode(true);
}

/** Opens the reader on the mark's card over the grid, at the mark; a bare link opens outside. */
function useOpenSource() {
  const navigate = useNavigate();
  const location = useLocation();
  return (mark: Mark) => {
    const card = mark.searchEngine ?? {};
    if (!hasContent(card as Card) && !card.articleName && card.targetURL) {
      window.open(String(card.targetURL), '_blank', 'noopener');
      return;
    }
    const id = encodeURIComponent(cardIdOf(mark));
    navigate(`/card?id=${id}&query=true&mark=${encodeURIComponent(mark.markID)}`, {
      state: { background: location },
    });
  };
}

function GridCard({
  mark,
  selected,
  batchMode,
  onOpen,
  onDelete,
  onSource,
}: {
  mark: Mark;
  selected: boolean;
  batchMode: boolean;
  onOpen: () => void;
  onDelete: () => void;
  onSource: () => void;
}) {
  const { t } = useTranslation(NAMESPACES);
  const heading = useHighlightsHeading();
  const { copyLinks, copy, exportItem } = copyExportItems(t, () => [mark], heading);
  const items: MenuItem[] = [
    copyLinks,
    copy,
    exportItem,
    shareMarkItem(t, mark),
    {
      label: t('xz选中'),
      icon: <Icon name="icon_menu_select" />,
      onAction: () => toggleSelected(mark),
    },
    {
      label: t('ghys更换颜色'),
      icon: <Icon name="icon_mark" />,
      subMenus: colorItems(
        t,
        (colorType) =>
          void MarkListStore.getState().batchUpdateMarkColor({
            markIds: [mark.markID],
            colorType: colorType as Mark['colorType'],
          }),
      ),
    },
    { label: t('ckly查看来源'), icon: <Icon name="icon_open_link" />, onAction: onSource },
    {
      label: t('sc删除'),
      icon: <Icon name="icon_menu_delete" />,
      onAction: onDelete,
    },
  ];
  const note = mark.noteText ?? '';
  const card = mark.searchEngine ?? {};
  return (
    <Dropdown trigger={['contextMenu']} disabled={batchMode} menu={{ items: toMenuItems(items) }}>
      <article
        className={`grid-mark ${selected ? 'is-selected' : ''} ${batchMode ? 'is-batch' : ''}`}
        aria-label={mark.text || t('tp图片')}
        style={{ ['--mark-color' as string]: colorOf(mark.colorType) }}
      >
        <div
          className="grid-mark__main"
          role="button"
          tabIndex={0}
          onClick={batchMode ? () => toggleSelected(mark) : onOpen}
          onKeyDown={(event) => {
            if (event.key === 'Enter') (batchMode ? () => toggleSelected(mark) : onOpen)();
          }}
        >
          {mark.type === MarkType.Image ? (
            <div className="grid-mark__image-row">
              <img className="grid-mark__image" src={markImageUrl(mark)} alt="" />
              {note && <p className="grid-mark__note grid-mark__note--beside">{note}</p>}
            </div>
          ) : (
            <>
              <p className={`grid-mark__text ${note ? 'has-note' : ''}`}>{mark.text}</p>
              {note && <p className="grid-mark__note">{note}</p>}
            </>
          )}
        </div>
        <Checkbox
          className="grid-mark__check"
          aria-label={t('xzbz选择标注')}
          checked={selected}
          onChange={() => toggleSelected(mark)}
        />
        <button type="button" className="grid-mark__footer" onClick={onSource}>
          <TypeIcon card={card as Card} size={14} />
          <span className="grid-mark__title">{String(card.title ?? '')}</span>
        </button>
      </article>
    </Dropdown>
  );
}

/** The note editor dialog of one mark and the dialog that follows a refused save. */
function MarkDialog({
  mark,
  onClose,
  onDelete,
}: {
  mark: Mark | null;
  onClose: () => void;
  onDelete: (mark: Mark) => void;
}) {
  const { t } = useTranslation(NAMESPACES);
  const [failed, setFailed] = useState<{ mark: Mark; text: string; why: NoteOutcome } | null>(null);
  const [retry, setRetry] = useState<Mark | null>(null);
  const shown = retry ?? mark;
  const close = () => {
    setRetry(null);
    onClose();
  };
  return (
    <>
      <Modal
        open={shown !== null}
        footer={null}
        width={480}
        centered
        destroyOnHidden
        title={t('bjbz编辑笔记')}
        onCancel={close}
      >
        {shown && (
          <MarkList
            key={`${shown.markID}-${shown.noteText ?? ''}`}
            dataSource={shown}
            readonly={false}
            autoFocus
            onDeleteMark={() => {
              onDelete(shown);
              close();
            }}
            onUpdateMark={(_id, text) => {
              void saveNote(shown, text).then((why) => {
                if (why !== 'saved') setFailed({ mark: shown, text, why });
              });
            }}
          />
        )}
      </Modal>
      <ConfirmDialog
        open={failed !== null}
        title={t('bjbz编辑笔记')}
        confirmText={t('cxbj重新编辑')}
        cancelText={t('tcbj退出编辑')}
        onConfirm={() => {
          if (failed) setRetry({ ...failed.mark, noteText: failed.text });
          setFailed(null);
          return false;
        }}
        onCancel={() => setFailed(null)}
      >
        <p className="dialog-text">
          {failed?.why === 'too-long' ? t('bjcc笔记超出') : t('bcsb保存失败')}
        </p>
      </ConfirmDialog>
    </>
  );
}

/** The highlights page's grid: every mark (or one card's) with filters, order and selection. */
export function HighlightsPage() {
  const { t } = useTranslation(NAMESPACES);
  const paging = useFetchMarks();
  const marks = MarkListStore((state) => state.dataSource);
  const batchMode = MarkSummary((state) => state.batchMode);
  const batchMarks = MarkSummary((state) => state.batchMarks);
  const openSource = useOpenSource();
  const [element, setElement] = useState<HTMLDivElement | null>(null);
  const width = useElementWidth(element);
  const [scrollTop, setScrollTop] = useState(0);
  const scrolled = scrollTop >= 8;
  const [open, setOpen] = useState<Mark | null>(null);
  const [removing, setRemoving] = useState<Mark | null>(null);
  const columns = gridColumns(width);

  // Leaving the page drops the selection and the loaded list.
  useEffect(
    () => () => {
      MarkSummary.getState().setBatchMode(false);
      MarkListStore.getState().setMarkList([]);
    },
    [],
  );

  const askDelete = (mark: Mark) => {
    if (mark.noteText) setRemoving(mark);
    else void removeMark(mark);
  };
  const selectedIds = new Set(batchMarks.map((mark) => mark.markID));
  const rows: Mark[][] = [];
  for (let i = 0; i < marks.length; i += columns) rows.push(marks.slice(i, i + columns));
  // Only the rows in view (and a few around them) are drawn.
  const shownRows = visibleRows(rows.length, scrollTop, element?.clientHeight ?? 800);

  let body;
  if (marks.length === 0) {
    body =
      paging.loading || !paging.initialized ? (
        <SkeletonRows count={6} variant="tile" label={t('bzlb标注列表')} />
      ) : paging.loadError ? (
        <EmptyState tone="error" text={t('hqbzsb获取标注失败')} />
      ) : (
        <EmptyState text={t('wbz无标注')} />
      );
  } else {
    body = (
      <div role="list" aria-label={t('bzlb标注列表')} className="highlights-grid__rows">
        <div style={{ height: shownRows.above }} aria-hidden="true" />
        {rows.slice(shownRows.first, shownRows.last + 1).map((row, offset) => (
          <div
            key={row[0].markID}
            className={`highlights-grid__row ${shownRows.first + offset === rows.length - 1 ? 'is-last' : ''}`}
            style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}
          >
            {row.map((mark) => (
              <div role="listitem" key={mark.markID}>
                <GridCard
                  mark={mark}
                  batchMode={batchMode}
                  selected={selectedIds.has(mark.markID)}
                  onOpen={() => setOpen(mark)}
                  onDelete={() => askDelete(mark)}
                  onSource={() => openSource(mark)}
                />
              </div>
            ))}
          </div>
        ))}
        <div style={{ height: shownRows.below }} aria-hidden="true" />
        {paging.loading && (
          <SkeletonRows count={columns} variant="tile" label={t('bzlb标注列表')} />
        )}
        {paging.loaded && marks.length > 50 && (
          <p className="highlights-grid__end">{t('ydbb已到底部')}</p>
        )}
      </div>
    );
  }

  return (
    <div
      ref={setElement}
      className={`highlights-grid ${scrolled ? 'is-scrolled' : ''}`}
      onScroll={(event) => {
        const box = event.currentTarget;
        setScrollTop(box.scrollTop);
        // Within a row and a half of the end: the next page.
        if (box.scrollTop + box.clientHeight >= box.scrollHeight - 285 && !paging.loaded) {
          void paging.getMarkList().catch(() => undefined);
        }
      }}
    >
      {body}
      <MarkDialog mark={open} onClose={() => setOpen(null)} onDelete={askDelete} />
      <ConfirmDialog
        open={removing !== null}
        title={t('scbz删除标注')}
        confirmText={t('sc删除')}
        danger
        onConfirm={async () => (removing ? removeMark(removing) : true)}
        onCancel={() => setRemoving(null)}
      >
        <p className="dialog-text">{t('scbzwt删除标注问题')}</p>
      </ConfirmDialog>
    </div>
  );
}
