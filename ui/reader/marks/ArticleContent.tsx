import { useQueryClient } from '@tanstack/react-query';
import { useCallback, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { MarkSourceType, type MarkColorType } from '../../model/enums';
import { queryKeys } from '../../model/queryCache';
import { readSetting, useSetting } from '../../model/settings';
import type { Mark } from '../../model/wire';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { appEvents, type AppEvents } from '../../shell/appEvents';
import { openOutside } from '../../workspace/cardList/cardActions';
import {
  createVantuHighlighter,
  type MarkPlace,
  type VantuHighlighter,
} from '../highlighter/highlighter';
import { positionOf } from '../highlighter/positions';
import { ReaderUI } from '../readerState';
import {
  adoptGhost,
  publishMarks,
  recolorMark,
  removeMark,
  saveMarkChange,
  saveNewMark,
  type MarkSession,
} from './markActions';
import { getRealMarkId, markState, resetMarkState, type MarkTarget } from './markState';
import { MarkTooltip } from './MarkTooltip';
import { NoteForm, type NotePlace } from './NoteForm';
import type { Box } from './tooltipPlacement';
import './marks.css';
import { floatMark } from '../highlights/pins';
import { promptMenuAt } from '../../insight/assistant/openAssistant';
import { openShareSheet } from '../../share/ShareSheet';
import { copyWithNotice } from '../../presentation/clipboard';

interface Props {
  /** The article root (`.reader-page`) with the article in place. */
  root: HTMLElement;
  /** Changes when the article's HTML is replaced. */
  contentKey: string;
  cardId: string;
  marks: readonly Mark[];
  /** The assistant can be asked about passages of this card. */
  askAI?: boolean;
}

type Dialog =
  | { kind: 'deleteMark'; markId: string }
  | { kind: 'deleteNote'; markId: string }
  | { kind: 'noteFailed'; markId: string; text: string; tooLong: boolean };

interface OpenNote {
  /** Each opening draws a fresh form. */
  serial: number;
  markId: string;
  editing: boolean;
  place: NotePlace;
  text: string;
}

const NOTE_WIDTH_ROOM = 358;
const NOTE_ABOVE_ICON = 59;
const NOTE_SELECT_DELAY_MS = 100;
const TOO_LONG = -3000;

const MARK_SPAN = 'span[data-mark-id]';

const boxOf = (element: Element | Range): Box => {
  const rect = element.getBoundingClientRect();
  return { top: rect.top, bottom: rect.bottom, left: rect.left, width: rect.width };
};

/** The mark span under a pointer, past spans of marks being taken away. */
function markSpanAt(target: EventTarget | null): HTMLElement | null {
  let span = target instanceof Element ? target.closest<HTMLElement>(MARK_SPAN) : null;
  while (span?.getAttribute('data-mark-status') === 'removed') {
    span = span.parentElement?.closest<HTMLElement>(MARK_SPAN) ?? null;
  }
  return span;
}

const sameRange = (a: Range, b: Range) =>
  a.startContainer === b.startContainer &&
  a.startOffset === b.startOffset &&
  a.endContainer === b.endContainer &&
  a.endOffset === b.endOffset;

/** The article's selection when it is inside `root` and holds words. */
function liveRange(root: HTMLElement): Range | null {
  const selection = document.getSelection();
  if (!selection || selection.rangeCount === 0 || selection.isCollapsed) return null;
  const range = selection.getRangeAt(0);
  if (!root.contains(range.commonAncestorContainer)) return null;
  return selection.toString().trim() ? range : null;
}

/**
 * The reader's marks over the article: choosing, colouring, annotating and deleting them, with
 * every change sent to the service and undone when it is refused.
 */
export function ArticleContent({ root, contentKey, cardId, marks, askAI = false }: Props) {
  const { t } = useTranslation('card');
  const queryClient = useQueryClient();
  const { data: autoMark, save: saveAutoMark } = useSetting('vantu_is_auto_mark_enabled');
  const { save: saveNextColor } = useSetting('vantu_mark_color_type');
  const selectedColor = markState((state) => state.selectedMarkColorType);
  const [session, setSession] = useState<MarkSession | null>(null);
  const [tooltip, setTooltip] = useState<{
    target: MarkTarget;
    box: Box;
    /** Opened from the keyboard: the tooltip takes the focus. */
    focus?: boolean;
  } | null>(null);
  const [note, setNote] = useState<OpenNote | null>(null);
  const [noteSelect, setNoteSelect] = useState<{ ids: string[]; place: NotePlace } | null>(null);
  const [dialog, setDialog] = useState<Dialog | null>(null);
  const tooltipRef = useRef(tooltip);
  const noteRef = useRef(note);
  const autoRef = useRef(autoMark);
  useEffect(() => {
    tooltipRef.current = tooltip;
    noteRef.current = note;
    autoRef.current = autoMark;
  });
  const scroller = root.closest<HTMLElement>('#vantu-reader') ?? root;

  // One highlighter per article; its marks go with it.
  useEffect(() => {
    const highlighter = createVantuHighlighter({ container: root });
    highlighter.setColorType(readSetting('vantu_mark_color_type'));
    resetMarkState(readSetting('vantu_mark_color_type'));
    setSession({
      highlighter,
      cardId,
      refreshInsight: () =>
        void queryClient.invalidateQueries({ queryKey: queryKeys.insight(cardId) }),
    });
    return () => {
      highlighter.removeAllMarks();
      highlighter.destroy();
      setSession(null);
      setTooltip(null);
      setNote(null);
      resetMarkState(readSetting('vantu_mark_color_type'));
    };
  }, [root, contentKey, cardId, queryClient]);

  // Stored marks are drawn once each, also when they arrive after the article.
  useEffect(() => {
    if (!session) return;
    session.highlighter.restoreMarks(marks);
    publishMarks(session);
  }, [session, marks]);

  const clearActive = useCallback(
    (keep?: string) =>
      root.querySelectorAll(`${MARK_SPAN}.active`).forEach((span) => {
        if (span.getAttribute('data-mark-id') !== keep) span.classList.remove('active');
      }),
    [root],
  );

  const closeTooltip = useCallback(() => {
    setTooltip(null);
    clearActive();
    markState.setState({
      selection: null,
      selectedMark: null,
      localSelectedMarkID: null,
      tempRange: null,
      ...(autoRef.current ? {} : { selectedMarkColorType: readSetting('vantu_mark_color_type') }),
    });
  }, [clearActive]);

  const showTooltip = useCallback((target: MarkTarget, box: Box, focus = false) => {
    markState.setState({
      selection: target,
      tempRange: target.kind === 'text' ? target.range : null,
    });
    setTooltip({ target, box, focus });
  }, []);

  const selectMark = useCallback(
    (highlighter: VantuHighlighter, markId: string, span: HTMLElement) => {
      const record = highlighter.getMark(markId);
      if (!record) return;
      clearActive();
      highlighter.getMarkNodes(markId).forEach((node) => node.classList.add('active'));
      markState.setState({
        selectedMark: record,
        localSelectedMarkID: markId,
        lastMarkId: markId,
        ...(record.sourceType === MarkSourceType.AI
          ? {}
          : { selectedMarkColorType: record.colorType || 1 }),
      });
      showTooltip({ kind: 'mark', markId }, boxOf(span));
    },
    [clearActive, showTooltip],
  );

  /** Draws a new mark for the target, then saves it; the stored mark, or null. */
  const create = useCallback(
    async (target: MarkTarget | null, options: { colorType?: number; noteText?: string } = {}) => {
      if (!session) return null;
      const { highlighter } = session;
      if (target?.kind === 'mark') {
        const selected = highlighter.getMark(getRealMarkId(target.markId));
        if (selected?.sourceType === MarkSourceType.AI) {
          closeTooltip();
          await adoptGhost(session, selected.markId);
          return highlighter.getMark(getRealMarkId(selected.markId)) ?? null;
        }
        return selected ?? null;
      }
      const colorType = options.colorType ?? readSetting('vantu_mark_color_type');
      highlighter.setColorType(colorType);
      let drawn: MarkPlace | null = null;
      if (target?.kind === 'image') {
        drawn = highlighter.markImage(target.image.getAttribute('data-vantu-image-id') ?? '', {
          imageIndex: Number(
            target.image.getAttribute('data-index') ??
              target.image.getAttribute('data-vantu-image-index'),
          ),
        });
      } else if (target?.kind === 'text') {
        drawn = highlighter.markRange(target.range);
      } else {
        drawn = highlighter.markCurrentRange();
      }
      closeTooltip();
      document.getSelection()?.removeAllRanges();
      if (!drawn) {
        showToast('error', t('wfbz无法标注'), { duration: 1 });
        return null;
      }
      publishMarks(session);
      return saveNewMark(session, drawn, options.noteText);
    },
    [session, closeTooltip, t],
  );

  const openNote = useCallback(
    (markId: string, editing: boolean, text?: string) => {
      if (!session) return;
      const id = getRealMarkId(markId);
      const record = session.highlighter.getMark(id);
      const icon = record && session.highlighter._addMarkNoteIcon(id, { hidden: !record.noteText });
      if (!record || !icon) return;
      const frame = scroller.getBoundingClientRect();
      // A hidden icon has no box: the mark's last piece stands in for it.
      const anchor = icon.hidden ? session.highlighter.getMarkNodes(id).at(-1) : icon;
      const at = (anchor ?? icon).getBoundingClientRect();
      const place = {
        top: Math.max(0, at.bottom - frame.top + scroller.scrollTop - NOTE_ABOVE_ICON),
        left: Math.max(0, Math.min(at.left - frame.left, scroller.clientWidth - NOTE_WIDTH_ROOM)),
      };
      setTooltip(null);
      setNoteSelect(null);
      setNote((open) => ({
        serial: (open?.serial ?? 0) + 1,
        markId: id,
        editing,
        place,
        text: text ?? record.noteText ?? '',
      }));
    },
    [session, scroller],
  );

  const closeNote = useCallback(() => {
    const open = noteRef.current;
    setNote(null);
    if (!open || !session) return;
    const record = session.highlighter.getMark(getRealMarkId(open.markId));
    // The icon made for a note never written goes again.
    if (record && !record.noteText) session.highlighter._removeMarkNoteIcon(record.markId);
    closeTooltip();
  }, [session, closeTooltip]);

  const writeNote = useCallback(
    async (markId: string, text: string) => {
      if (!session) return;
      const id = getRealMarkId(markId);
      const record = session.highlighter.getMark(id);
      if (!record) return;
      const ghost = record.sourceType === MarkSourceType.AI;
      const result = await saveMarkChange(session, id, {
        noteText: text,
        ...(ghost
          ? {
              sourceType: MarkSourceType.NormalFromAI,
              colorType: readSetting('vantu_mark_color_type'),
            }
          : {}),
      });
      publishMarks(session);
      if (result.ok) {
        if (!text) showToast('success', t('ysc已删除'), { duration: 1 });
        closeNote();
      } else {
        setNote(null);
        setDialog({ kind: 'noteFailed', markId: id, text, tooLong: result.code === TOO_LONG });
      }
    },
    [session, closeNote, t],
  );

  const saveNote = useCallback(
    (text: string) => {
      const open = noteRef.current;
      if (!open || !session) return;
      const record = session.highlighter.getMark(getRealMarkId(open.markId));
      const old = record?.noteText ?? '';
      if (!record || text === old || (!text.trim() && !old)) {
        closeNote();
        return;
      }
      if (!text.trim()) {
        setDialog({ kind: 'deleteNote', markId: record.markId });
        return;
      }
      void writeNote(record.markId, text);
    },
    [session, closeNote, writeNote],
  );

  const requestDelete = useCallback(
    (markId: string) => {
      if (!session) return;
      const record = session.highlighter.getMark(getRealMarkId(markId));
      if (!record) return;
      closeTooltip();
      if (record.noteText) setDialog({ kind: 'deleteMark', markId: record.markId });
      else void removeMark(session, record.markId);
    },
    [session, closeTooltip],
  );

  // Selections, clicks and hovers in the reader.
  useEffect(() => {
    if (!session) return;
    const { highlighter } = session;

    const fromSelection = (byKeyboard = false) => {
      const range = liveRange(root);
      if (!range) return;
      const target: MarkTarget = { kind: 'text', range: range.cloneRange() };
      if (autoRef.current) void create(target);
      else showTooltip(target, boxOf(range), byKeyboard);
    };

    const onRelease = (event: MouseEvent) => {
      const target = event.target;
      if (target instanceof Element && target.closest('.mark-tooltip, .mark-note-form')) return;
      if (
        target instanceof HTMLImageElement &&
        root.contains(target) &&
        !target.closest(MARK_SPAN)
      ) {
        if (!target.dataset.idMedia) target.dataset.idMedia = crypto.randomUUID();
        const shown = tooltipRef.current?.target;
        if (shown?.kind === 'image' && shown.image === target) {
          closeTooltip();
          return;
        }
        markState.setState({ mediaKey: target.dataset.idMedia });
        const image: MarkTarget = { kind: 'image', image: target };
        if (autoRef.current) void create(image);
        else showTooltip(image, boxOf(target));
        return;
      }
      markState.setState({ mediaKey: null });
      fromSelection();
    };

    const onKeyUp = (event: KeyboardEvent) => {
      // The tooltip takes the focus once Shift is let go: the selection is finished then.
      if (event.key === 'Shift') fromSelection(true);
      else if (event.shiftKey) fromSelection(false);
    };

    const onSelectionChange = () => {
      const selection = document.getSelection();
      const range = selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : null;
      const text = selection?.toString() ?? '';
      if (text.trim()) markState.setState({ lastSelectionText: text });
      const shown = tooltipRef.current?.target;
      // Focus moving into the tooltip may drop the selection; the tooltip keeps its own range.
      if (!shown || document.activeElement?.closest('.mark-tooltip')) return;
      const changed =
        shown.kind === 'text'
          ? !range || range.collapsed || !sameRange(range, shown.range)
          : Boolean(range && !range.collapsed);
      if (changed) closeTooltip();
    };

    const onScroll = () => {
      if (tooltipRef.current) closeTooltip();
    };

    const onClick = (event: MouseEvent) => {
      const icon = event.target instanceof Element ? event.target.closest('.markNote') : null;
      if (icon) {
        event.stopPropagation();
        const ids = (icon.getAttribute('data-note-mark-id') ?? '').split(',').filter(Boolean);
        if (ids.length === 1) openNote(ids[0], false);
        else if (ids.length > 1) {
          const frame = scroller.getBoundingClientRect();
          const at = icon.getBoundingClientRect();
          setNoteSelect({
            ids,
            place: {
              top: at.bottom - frame.top + scroller.scrollTop + 4,
              left: Math.max(
                0,
                Math.min(at.left - frame.left, scroller.clientWidth - NOTE_WIDTH_ROOM),
              ),
            },
          });
        }
        return;
      }
      const span = markSpanAt(event.target);
      if (!span || liveRange(root)) return;
      const markId = span.getAttribute('data-mark-id') ?? '';
      if (noteRef.current?.markId === markId) return;
      selectMark(highlighter, markId, span);
    };

    const onOver = (event: MouseEvent) => {
      const span = markSpanAt(event.target);
      if (!span || liveRange(root) || noteRef.current) return;
      const shown = tooltipRef.current?.target;
      if (shown && shown.kind !== 'mark') return;
      const markId = span.getAttribute('data-mark-id') ?? '';
      if (shown?.kind === 'mark' && shown.markId === markId) return;
      selectMark(highlighter, markId, span);
    };

    const onOut = (event: MouseEvent) => {
      if (!markSpanAt(event.target)) return;
      clearActive(markState.getState().localSelectedMarkID ?? undefined);
    };

    // A mark's tooltip goes once the pointer leaves the band of the mark and its tooltip.
    const onMove = (event: MouseEvent) => {
      const shown = tooltipRef.current;
      if (!shown || shown.target.kind !== 'mark' || noteRef.current) return;
      const element = scroller.querySelector<HTMLElement>('.mark-tooltip');
      const height = element?.offsetHeight ?? 0;
      const below = element?.classList.contains('is-below') ?? false;
      const top = shown.box.top - height - 8;
      const bottom = shown.box.bottom + (below ? height + 8 : 0);
      if (event.clientY < top || event.clientY > bottom) closeTooltip();
    };

    // A read-only note closes on a click anywhere else.
    const onDown = (event: MouseEvent) => {
      const open = noteRef.current;
      if (!open || open.editing) return;
      if (event.target instanceof Element && event.target.closest('.mark-note-form')) return;
      closeNote();
    };

    // Escape closes the tooltip or a shown note before it may close the reader.
    const onEscape = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      if (noteRef.current && !noteRef.current.editing) closeNote();
      else if (tooltipRef.current) closeTooltip();
      else return;
      event.stopImmediatePropagation();
    };

    // One signal takes every listener away when the reader's content goes.
    const listening = new AbortController();
    const { signal } = listening;
    window.addEventListener('keydown', onEscape, { capture: true, signal });
    scroller.addEventListener('mouseup', onRelease, { signal });
    document.addEventListener('keyup', onKeyUp, { signal });
    scroller.addEventListener('scroll', onScroll, { signal });
    scroller.addEventListener('mousemove', onMove, { signal });
    document.addEventListener('selectionchange', onSelectionChange, { signal });
    document.addEventListener('mousedown', onDown, { signal });
    root.addEventListener('click', onClick, { signal });
    root.addEventListener('mouseover', onOver, { signal });
    root.addEventListener('mouseout', onOut, { signal });
    return () => listening.abort();
  }, [
    session,
    root,
    scroller,
    create,
    showTooltip,
    closeTooltip,
    selectMark,
    openNote,
    closeNote,
    clearActive,
  ]);

  // Marks asked for by other views: the marks panel, the assistant, the insight panel.
  useEffect(() => {
    if (!session) return;
    const { highlighter } = session;
    const onColor = ({ markID, colorType, source }: AppEvents['UpdateMarkColor']) => {
      if (!markID) {
        void create(tooltipRef.current?.target ?? null, { colorType });
        return;
      }
      const id = getRealMarkId(markID);
      const record = highlighter.getMark(id);
      if (!record) return;
      if (record.sourceType === MarkSourceType.AI) void adoptGhost(session, id);
      else {
        highlighter.updateMark(id, { colorType });
        publishMarks(session);
      }
      if (source === 'markList') closeTooltip();
    };
    const onCreate = ({ range, noteText }: AppEvents['CreateMark']) => {
      const chosen = liveRange(root) ?? range;
      const start = positionOf(root, chosen.startContainer, chosen.startOffset);
      const end = positionOf(root, chosen.endContainer, chosen.endOffset);
      if (start.parentIndex === -1 || end.parentIndex === -1) return;
      highlighter.setColorType(readSetting('vantu_mark_color_type'));
      const drawn = highlighter.markRange(chosen, { markId: `new${crypto.randomUUID()}` });
      if (!drawn) {
        showToast('error', t('wfbz无法标注'), { duration: 1 });
        return;
      }
      publishMarks(session);
      void saveNewMark(session, drawn, noteText).then((saved) => {
        if (saved && noteText) showToast('success', t('ytjdbj已添加到笔记'), { duration: 1 });
      });
    };
    const onNote = ({ key, noteText }: AppEvents['UpdateMarkNote']) => {
      void saveMarkChange(session, key, { noteText }).then((result) => {
        publishMarks(session);
        if (result.ok) showToast('success', t('ytjdbj已添加到笔记'), { duration: 1 });
      });
    };
    const onRemove = (markId: string) => void removeMark(session, markId);
    const onRestore = (stored: Mark[]) => {
      if (highlighter.restoreMarks(stored).length > 0) publishMarks(session);
    };
    appEvents.on('UpdateMarkColor', onColor);
    appEvents.on('CreateMark', onCreate);
    appEvents.on('UpdateMarkNote', onNote);
    appEvents.on('RemoveMark', onRemove);
    appEvents.on('RestoreMarks', onRestore);
    return () => {
      appEvents.off('UpdateMarkColor', onColor);
      appEvents.off('CreateMark', onCreate);
      appEvents.off('UpdateMarkNote', onNote);
      appEvents.off('RemoveMark', onRemove);
      appEvents.off('RestoreMarks', onRestore);
    };
  }, [session, root, create, closeTooltip, t]);

  if (!session) return null;
  const { highlighter } = session;
  const target = tooltip?.target;
  const selected =
    target?.kind === 'mark' ? highlighter.getMark(getRealMarkId(target.markId)) : undefined;
  const ghost = selected?.sourceType === MarkSourceType.AI;
  const linkElement =
    target?.kind === 'text'
      ? target.range.startContainer.parentElement?.closest('a[href]')
      : target?.kind === 'image'
        ? target.image.closest('a[href]')
        : selected
          ? highlighter.getMarkNodes(selected.markId)[0]?.closest('a[href]')
          : null;
  const link = linkElement instanceof HTMLAnchorElement ? linkElement.href : '';

  const copy = async () => {
    const text =
      target?.kind === 'text'
        ? target.range.toString()
        : target?.kind === 'image'
          ? target.image.currentSrc || target.image.src
          : selected?.type === 1
            ? (selected.url ?? '')
            : (selected?.text ?? '');
    await copyWithNotice(text);
  };

  const chooseColor = async (colorType: number) => {
    saveNextColor(colorType as MarkColorType);
    markState.setState({ selectedMarkColorType: colorType });
    highlighter.setColorType(colorType);
    if (selected && !ghost) {
      if (!(await recolorMark(session, selected.markId, colorType))) return;
      appEvents.emit('UpdateMarkColor', {
        markID: selected.markId,
        colorType,
        sourceType: selected.sourceType,
        source: 'tooltip',
      });
      return;
    }
    appEvents.emit('UpdateMarkColor', {
      markID: selected?.markId,
      colorType,
      sourceType: selected?.sourceType,
      source: 'tooltip',
    });
    if (ghost) closeTooltip();
  };

  const dialogRecord = dialog ? highlighter.getMark(getRealMarkId(dialog.markId)) : undefined;

  return (
    <>
      {tooltip &&
        createPortal(
          <MarkTooltip
            target={tooltip.box}
            takeFocus={tooltip.focus ?? false}
            removes={Boolean(selected) && !ghost}
            ghost={ghost}
            colorType={selectedColor}
            autoMark={autoMark}
            onColor={(colorType) => void chooseColor(colorType)}
            onMarkOrRemove={() =>
              selected && !ghost ? requestDelete(selected.markId) : void create(tooltip.target)
            }
            onNote={() => {
              if (selected) openNote(selected.markId, true);
              else void create(tooltip.target).then((made) => made && openNote(made.markId, true));
            }}
            onCopy={() => void copy()}
            onZoom={
              selected?.type === 1
                ? () => ReaderUI.setState({ zoomImageUrl: selected.url ?? null })
                : undefined
            }
            onOpenLink={link ? () => openOutside(link) : undefined}
            onFloat={
              selected && !ghost
                ? (box) => {
                    closeTooltip();
                    floatMark(getRealMarkId(selected.markId), {
                      top: box.top + 60,
                      left: box.right,
                    });
                  }
                : undefined
            }
            onAskAI={
              askAI && target?.kind !== 'image' && (!selected || selected.type === 0)
                ? (box) => {
                    const context =
                      target?.kind === 'text'
                        ? {
                            bookmarkId: cardId,
                            selectionText: target.range.toString(),
                            selectionRange: target.range.cloneRange(),
                          }
                        : {
                            bookmarkId: cardId,
                            selectionText: selected?.text ?? '',
                            mark: selected
                              ? { key: selected.markId, noteText: selected.noteText ?? '' }
                              : null,
                          };
                    closeTooltip();
                    promptMenuAt.setState({ at: { x: box.left, y: box.bottom }, context });
                  }
                : undefined
            }
            onShare={
              selected && !ghost
                ? () => {
                    closeTooltip();
                    openShareSheet({
                      kind: 'mark',
                      id: getRealMarkId(selected.markId),
                      title: selected.text ?? '',
                    });
                  }
                : undefined
            }
            onDislike={
              ghost && selected
                ? () => {
                    closeTooltip();
                    void removeMark(session, selected.markId, { ghost: true });
                  }
                : undefined
            }
            onAutoMark={(enabled) => {
              saveAutoMark(enabled);
              showToast('success', t(enabled ? 'zdglykq自动高亮已开启' : 'zdglygb自动高亮已关闭'), {
                duration: 1,
              });
            }}
          />,
          scroller,
        )}
      {note &&
        createPortal(
          <NoteForm
            key={note.serial}
            markId={note.markId}
            text={note.text}
            editing={note.editing}
            place={note.place}
            onEdit={() => setNote({ ...note, editing: true, serial: note.serial + 1 })}
            onSave={saveNote}
            onPin={(box) => {
              const id = getRealMarkId(note.markId);
              setNote(null);
              closeTooltip();
              floatMark(id, { top: box.top, left: box.left });
            }}
            onDelete={() => {
              const record = highlighter.getMark(getRealMarkId(note.markId));
              if (record?.noteText) setDialog({ kind: 'deleteNote', markId: record.markId });
              else closeNote();
            }}
          />,
          scroller,
        )}
      {noteSelect &&
        createPortal(
          <ul
            className="mark-note-select"
            aria-label={t('bj笔记')}
            style={{ top: noteSelect.place.top, left: noteSelect.place.left }}
          >
            {noteSelect.ids.map((id) => (
              <li key={id}>
                <button
                  type="button"
                  onClick={() => {
                    setNoteSelect(null);
                    setTimeout(() => openNote(id, false), NOTE_SELECT_DELAY_MS);
                  }}
                >
                  {highlighter.getMark(getRealMarkId(id))?.noteText}
                </button>
              </li>
            ))}
          </ul>,
          scroller,
        )}
      <ConfirmDialog
        open={dialog?.kind === 'deleteMark'}
        title={t('scpz删除批注')}
        confirmText={t('sc删除')}
        danger
        onConfirm={async () =>
          dialog ? await removeMark(session, dialog.markId).then(() => true) : true
        }
        onCancel={() => setDialog(null)}
      >
        {t('scpzjtssc删除批注将同时删除')}
      </ConfirmDialog>
      <ConfirmDialog
        open={dialog?.kind === 'deleteNote'}
        title={t('scbj删除笔记')}
        confirmText={t('sc删除')}
        danger
        onConfirm={async () => {
          if (dialog) await writeNote(dialog.markId, '');
          setDialog(null);
          return false;
        }}
        onCancel={() => {
          setDialog(null);
          if (noteRef.current && dialogRecord) {
            setNote({
              ...noteRef.current,
              serial: noteRef.current.serial + 1,
              text: dialogRecord.noteText ?? '',
              editing: false,
            });
          }
        }}
      >
        {t('qdyscztbjm确定要删除这条笔记吗')}
      </ConfirmDialog>
      <ConfirmDialog
        open={dialog?.kind === 'noteFailed'}
        title={t('bjbj编辑笔记')}
        confirmText={t('cxbj重新编辑')}
        cancelText={t('tcbj退出编辑')}
        onConfirm={() => {
          if (dialog?.kind === 'noteFailed') openNote(dialog.markId, true, dialog.text);
          setDialog(null);
          return false;
        }}
        onCancel={() => {
          if (dialog && dialogRecord && !dialogRecord.noteText) {
            highlighter._removeMarkNoteIcon(dialogRecord.markId);
          }
          setDialog(null);
        }}
      >
        {dialog?.kind === 'noteFailed' && dialog.tooLong
          ? t('bjcg8000zfxz笔记超过8000字符限制')
          : t('bcsb保存失败')}
      </ConfirmDialog>
    </>
  );
}
