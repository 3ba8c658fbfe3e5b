import { codeOf, createMark, deleteMark, isSuccess, updateMark } from '../../client';
import { MarkSourceType, type MarkColorType } from '../../model/enums';
import { readSetting } from '../../model/settings';
import { translate } from '../../presentation/i18n/translate';
import { showToast } from '../../presentation/toast/toast';
import { appEvents } from '../../shell/appEvents';
import { isStoredMarkId, type MarkPlace, type VantuHighlighter } from '../highlighter/highlighter';
import { getRealMarkId, markState } from './markState';

/* The reader's mark work against the service: drawn first, confirmed after, undone on refusal. */

/** Code of a refused annotation that is too long. */
const TOO_LONG = -3000;

export interface MarkSession {
  highlighter: VantuHighlighter;
  cardId: string;
  /** The card's AI insight knows of its ghost highlights; refreshed after they change. */
  refreshInsight: () => void;
}

const t = (key: string) => translate(['card'], key);
const brief = (kind: 'success' | 'error' | 'info', key: string) =>
  showToast(kind, t(key), { duration: 1 });

const byCreateTime = (a: MarkPlace, b: MarkPlace) =>
  (a.createTime ?? '').localeCompare(b.createTime ?? '');

/** Hands the marks panel the article's marks: reading order, then the lost ones oldest first. */
export function publishMarks({ highlighter }: MarkSession): void {
  const markList = highlighter
    .getMarks({ compareInvalidMarks: byCreateTime })
    .filter((mark) => mark.sourceType !== MarkSourceType.AI)
    .map((mark) => ({ ...mark, markID: mark.markId, index: mark.seq ?? 0 }));
  markState.setState({ markList });
  appEvents.emit('UpdateMarkList');
}

/** The addresses of the links the mark's pieces lie in, each once. */
function linksOf(highlighter: VantuHighlighter, markId: string): string[] {
  const links = highlighter
    .getMarkNodes(markId)
    .map((span) => span.closest('a[href]'))
    .filter((link): link is HTMLAnchorElement => link instanceof HTMLAnchorElement)
    .map((link) => link.href);
  return [...new Set(links)];
}

const rangeFields = (mark: MarkPlace) => ({
  startParentIndex: mark.startParentIndex ?? -1,
  startParentTagName: mark.startParentTagName ?? '',
  startTextOffset: mark.startTextOffset ?? 0,
  endParentIndex: mark.endParentIndex ?? -1,
  endParentTagName: mark.endParentTagName ?? '',
  endTextOffset: mark.endTextOffset ?? 0,
});

/**
 * Saves a mark just drawn. On success the service's id replaces the client id everywhere; a
 * refusal (or no answer at all) takes the drawn mark away again and says why.
 */
export async function saveNewMark(
  session: MarkSession,
  drawn: MarkPlace,
  noteText?: string,
): Promise<MarkPlace | null> {
  const { highlighter, cardId } = session;
  const clientId = drawn.markId;
  const sent = { colorType: drawn.colorType, sourceType: drawn.sourceType };
  const reply = await createMark({
    cardId,
    ...rangeFields(drawn),
    text: (drawn.text ?? '').replace(/\n{2,}/g, '\n'),
    seq: drawn.seq ?? 0,
    links: linksOf(highlighter, clientId),
    colorType: drawn.colorType as MarkColorType,
    type: drawn.type === 1 ? 1 : 0,
    ...(drawn.type === 1 ? { url: drawn.url ?? '', ratio: drawn.ratio } : {}),
  }).catch((error: unknown) => {
    console.error('saving a mark failed', error);
    return undefined;
  });
  const stored = reply && isSuccess(reply) ? reply.data.data?.mark : undefined;
  if (!stored?.markID) {
    brief(
      'error',
      codeOf(reply) === TOO_LONG ? 'pzcg8000zfxz批注超过8000字符限制' : 'wfbz无法标注',
    );
    highlighter.removeMark(clientId);
    publishMarks(session);
    return null;
  }
  const serviceId = stored.markID;
  markState.setState((state) => ({ markIdMap: { ...state.markIdMap, [clientId]: serviceId } }));
  const current = highlighter.getMark(clientId);
  if (!current) {
    // Deleted while the request ran: the service must forget it too.
    await deleteMark(serviceId).catch(() => undefined);
    return null;
  }
  highlighter._removeMarkNoteIcon(clientId);
  const saved = highlighter.updateMark(clientId, {
    markId: serviceId,
    createTime: stored.createTime,
    noteText: '',
  });
  if (markState.getState().selectedMark?.markId === clientId) {
    markState.setState({ selectedMark: saved });
  }
  // Recoloured or annotated while the request ran: those changes follow now.
  const note = noteText ?? current.noteText ?? '';
  if (note || current.colorType !== sent.colorType || current.sourceType !== sent.sourceType) {
    await saveMarkChange(session, serviceId, { noteText: note || undefined });
  }
  publishMarks(session);
  return highlighter.getMark(serviceId) ?? null;
}

/**
 * Sends a mark's colour, source and (when given) annotation; on refusal the record and its spans
 * return to what they were. True when the change holds.
 */
export async function saveMarkChange(
  session: MarkSession,
  markId: string,
  change: { colorType?: number; sourceType?: number; noteText?: string },
): Promise<{ ok: true } | { ok: false; code?: number }> {
  const { highlighter } = session;
  const id = getRealMarkId(markId);
  const before = highlighter.getMark(id);
  if (!before) return { ok: false };
  const fields: Partial<MarkPlace> = {};
  if (change.colorType !== undefined) fields.colorType = change.colorType;
  if (change.sourceType !== undefined) fields.sourceType = change.sourceType;
  if (change.noteText !== undefined) fields.noteText = change.noteText || null;
  const after = highlighter.updateMark(id, fields);
  // Not stored yet: the create request carries the change on when it returns.
  if (!isStoredMarkId(id)) return { ok: true };
  const reply = await updateMark({
    markID: id,
    colorType: after.colorType as MarkColorType,
    sourceType: after.sourceType as MarkSourceType,
    noteText: change.noteText,
  }).catch(() => undefined);
  if (reply && isSuccess(reply)) return { ok: true };
  highlighter.updateMark(id, {
    colorType: before.colorType,
    sourceType: before.sourceType,
    noteText: before.noteText ?? null,
  });
  // Spans keep a colour of 0 as yellow; write the old one back whatever it was.
  highlighter.getMarkNodes(id).forEach((span) => {
    span.setAttribute('data-mark-color-type', String(before.colorType || 1));
    span.setAttribute('data-mark-source-type', String(before.sourceType));
  });
  return { ok: false, code: codeOf(reply) };
}

/** Recolours a mark and republishes the list; a refusal leaves the old colour. */
export async function recolorMark(session: MarkSession, markId: string, colorType: number) {
  const result = await saveMarkChange(session, markId, { colorType });
  publishMarks(session);
  return result.ok;
}

/** A ghost highlight becomes the user's own, in the colour chosen for new marks. */
export async function adoptGhost(session: MarkSession, markId: string): Promise<boolean> {
  const result = await saveMarkChange(session, markId, {
    colorType: readSetting('vantu_mark_color_type'),
    sourceType: MarkSourceType.NormalFromAI,
  });
  if (result.ok) {
    brief('success', 'ybjwwdgl已标记为我的高亮');
    session.refreshInsight();
  }
  publishMarks(session);
  return result.ok;
}

/** Deletes a mark; a refusal leaves it in place. */
export async function removeMark(
  session: MarkSession,
  markId: string,
  { ghost = false } = {},
): Promise<boolean> {
  const id = getRealMarkId(markId);
  if (isStoredMarkId(id)) {
    const reply = await deleteMark(id).catch(() => undefined);
    if (!reply || !isSuccess(reply)) {
      brief('error', 'wfsc无法删除');
      return false;
    }
  }
  session.highlighter.removeMark(id);
  session.refreshInsight();
  publishMarks(session);
  if (ghost) brief('success', 'yhglyyc幽灵高亮已移除');
  return true;
}
