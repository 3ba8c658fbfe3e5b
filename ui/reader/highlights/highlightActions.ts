import {
  codeOf,
  deleteMark,
  deleteMarks,
  exportMarksFile,
  exportMarksText,
  isSuccess,
  updateMark,
} from '../../client';
import { reloadMarkSummary } from '../../model/libraryData';
import { Mark as MarkSummary } from '../../model/libraryStores';
import { MarkList } from '../../model/listStores';
import type { Mark } from '../../model/wire';
import { tn } from '../../presentation/i18n/translate';
import { showToast } from '../../presentation/toast/toast';
import { saveBlob } from '../saveFile';
import { markExportName, markLinksText, type MarkLinkForm } from './markRules';
import { toClipboard, toClipboardWhenReady } from '../../presentation/clipboard';

/* What the mark cards and the batch bar do to marks: each sends its request and patches the list. */

const t = (key: string, values?: Record<string, unknown>) => tn('highlights/all', key, values);

export type MarkCopyForm = MarkLinkForm | 'text' | 'md' | 'html';
export type MarkExportForm = 'text' | 'md' | 'html' | 'pdf';

const EXTENSION: Record<MarkExportForm, string> = {
  text: '.txt',
  md: '.md',
  html: '.html',
  pdf: '.pdf',
};

/** Copies marks: their links are written here, their content is made by the service. */
export async function copyMarks(marks: readonly Mark[], form: MarkCopyForm): Promise<void> {
  if (form === 'vantu-link' || form === 'vantu-markdown-link') {
    const copied = await toClipboard(markLinksText(marks, form));
    showToast(copied ? 'success' : 'error', t(copied ? 'yfz已复制' : 'fzsb复制失败'), {
      duration: 1,
    });
    return;
  }
  const key = 'copy-marks';
  showToast('loading', t('zzfz正在复制'), { key });
  // The write starts inside the click: WebKit refuses one made after the service's reply.
  const text = exportMarksText(
    marks.map((mark) => mark.markID),
    form,
  ).then((reply) => {
    if (!isSuccess(reply) || typeof reply.data.data !== 'string')
      throw new Error('no text to copy');
    return reply.data.data;
  });
  const copied = await toClipboardWhenReady(text);
  showToast(copied ? 'success' : 'error', t(copied ? 'yfz已复制' : 'fzsb复制失败'), {
    key,
    duration: 1,
  });
}

/** Exports marks to a file named after the mark, or after the page's heading for several. */
export async function exportMarks(
  marks: readonly Mark[],
  form: MarkExportForm,
  heading: string,
): Promise<boolean> {
  const key = 'export-marks';
  showToast('loading', t('zzdc正在导出'), { key });
  let saved = false;
  try {
    const reply = await exportMarksFile(
      marks.map((mark) => mark.markID),
      form,
      false,
    );
    const blob = reply.data;
    // A JSON envelope in place of the file is the service saying no.
    if (blob instanceof Blob && !blob.type.includes('json')) {
      saveBlob(blob, markExportName(marks, heading, EXTENSION[form], t('tp图片')));
      saved = true;
    }
  } catch (error) {
    console.error('mark export failed', error);
  }
  showToast(saved ? 'success' : 'error', t(saved ? 'ydc已导出' : 'dcsb导出失败'), {
    key,
    duration: 1,
  });
  return saved;
}

const dropFromList = (ids: ReadonlySet<string>) => {
  const { dataSource, totalCount } = MarkList.getState();
  const kept = dataSource.filter((mark) => !ids.has(mark.markID));
  MarkList.setState({
    dataSource: kept,
    totalCount: Math.max(0, totalCount - (dataSource.length - kept.length)),
  });
};

/** Deletes one mark; it leaves the list and the summary reloads. */
export async function removeMark(mark: Mark): Promise<boolean> {
  const reply = await deleteMark(mark.markID);
  if (!isSuccess(reply)) {
    showToast('error', t('wfsc无法删除'), { duration: 1 });
    return false;
  }
  dropFromList(new Set([mark.markID]));
  void reloadMarkSummary();
  return true;
}

/** Deletes the selected marks; the selection empties. */
export async function removeSelectedMarks(): Promise<boolean> {
  const ids = MarkSummary.getState().batchMarks.map((mark) => mark.markID);
  const reply = await deleteMarks(ids);
  if (!isSuccess(reply)) return false;
  dropFromList(new Set(ids));
  MarkSummary.getState().setBatchMarks([]);
  MarkSummary.getState().setBatchAll(false);
  void reloadMarkSummary();
  return true;
}

export type NoteOutcome = 'saved' | 'too-long' | 'failed';

/**
 * Saves a changed note; the list shows it at once when the service took it. An emptied note is
 * sent empty, so clearing it is stored too.
 */
export async function saveNote(mark: Mark, noteText: string): Promise<NoteOutcome> {
  const reply = await updateMark({
    markID: mark.markID,
    colorType: mark.colorType,
    sourceType: mark.sourceType,
    noteText,
  });
  if (!isSuccess(reply)) return codeOf(reply) === -3000 ? 'too-long' : 'failed';
  MarkList.setState({
    dataSource: MarkList.getState().dataSource.map((item) =>
      item.markID === mark.markID ? { ...item, noteText } : item,
    ),
  });
  return 'saved';
}
