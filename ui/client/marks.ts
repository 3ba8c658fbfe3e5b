import {
  toMarkRecord,
  type BookmarkFieldType,
  type BookmarkOrderType,
  type Card,
  type Mark,
  type MarkColorType,
  type MarkSourceType,
  type MarkType,
} from '../model/records';
import { postForBytes } from './binary';
import { joined, jsonText, segment } from './fields';
import type { ListRequestOptions } from './cardLists';
import { apiClient } from './http/apiClient';
import type { ApiReply } from './http/envelope';
import { currentId } from './legacyIds';

/** Filters of the mark lists; lists are joined here. */
export interface MarkListFilters {
  filters?: readonly number[];
  isArticle?: boolean;
  colorTypes?: readonly MarkColorType[];
  /** -1 (all fields) is not sent. */
  fieldType?: BookmarkFieldType;
  /** Marks of one card. */
  engineID?: string;
  keyword?: string;
}

type NormList = { list?: Record<string, unknown>[]; totalCounts?: number; pageCount?: number };

function filterQuery(filters: MarkListFilters): Record<string, unknown> {
  return {
    ...filters,
    filters: joined(filters.filters),
    colorTypes: joined(filters.colorTypes),
    fieldType: filters.fieldType === -1 ? undefined : filters.fieldType,
  };
}

/**
 * The mark lists reply with `data` {list, totalCounts, pageCount}: the totals move up into the
 * envelope beside the other lists' and `data` becomes the list of renamed marks.
 */
async function markList(path: string, params: Record<string, unknown>, signal?: AbortSignal) {
  const reply = await apiClient.get<NormList>(path, { params, signal });
  const envelope = reply.data;
  const data = envelope?.data;
  if (!data || typeof data !== 'object' || !Array.isArray(data.list)) {
    return reply as unknown as ApiReply<Mark[]>;
  }
  const { list, totalCounts, pageCount } = data;
  return {
    ...reply,
    data: { ...envelope, data: list.map((mark) => toMarkRecord(mark)), totalCounts, pageCount },
  } as ApiReply<Mark[]>;
}

/** Marks by creation date, from the `lastMarkId` cursor on. */
export function getMarksByDate(
  params: MarkListFilters & { asc: boolean; lastMarkId?: string },
  { signal }: ListRequestOptions = {},
) {
  return markList('/norm/mark/list', filterQuery(params), signal);
}

/** Marks in another order, by page. */
export function getMarks(
  params: MarkListFilters & { asc: boolean; orderType: BookmarkOrderType; page: number },
  { signal }: ListRequestOptions = {},
) {
  return markList('/norm/mark/list/query', filterQuery(params), signal);
}

/** Number of marks (highlights navigation). */
export function getMarkCount() {
  return apiClient.get<number>('/mark/count');
}

/** Cards with recent marks. */
export function getLatestMarkedBookmarks() {
  return apiClient.get<Card[]>('/mark/search_engine/latest');
}

/**
 * One mark with its card (opening a mark from a link); a legacy id is mapped first. The service
 * answers in the norm form, renamed here like the lists' marks.
 */
export async function getMark(markId: string): Promise<ApiReply<Mark>> {
  const id = await currentId(markId, 'mark');
  if (typeof id !== 'string') return id;
  const reply = await apiClient.get<Record<string, unknown>>(`/search_engine/mark/${segment(id)}`);
  const envelope = reply.data;
  const data = envelope?.data;
  if (!data || typeof data !== 'object') return reply as unknown as ApiReply<Mark>;
  return { ...reply, data: { ...envelope, data: toMarkRecord(data) } } as ApiReply<Mark>;
}

/** A new mark: its range in the article, text and colour; media marks add their fields. */
export interface NewMark {
  cardId: string;
  startParentIndex: number;
  startParentTagName: string;
  startTextOffset: number;
  endParentIndex: number;
  endParentTagName: string;
  endTextOffset: number;
  text: string;
  seq: number;
  /** Addresses of the links inside the range; sent as JSON text. */
  links: readonly string[];
  colorType: MarkColorType;
  type: MarkType;
  url?: string;
  ratio?: number;
  cover?: string;
  isPrivate?: boolean;
}

/** Saves a mark; the reply's `mark` arrives renamed to the reader's fields. */
export async function createMark(mark: NewMark) {
  const reply = await apiClient.post<{ mark: Record<string, unknown> }>('/articleMark/new', {
    ...mark,
    links: jsonText(mark.links),
  });
  const data = reply.data?.data;
  if (data && typeof data.mark === 'object' && data.mark !== null) {
    data.mark = toMarkRecord(data.mark, 'reader');
  }
  return reply as ApiReply<{ mark: Mark }>;
}

/** Changes a mark's colour and source, and its annotation when `noteText` is given. */
export function updateMark(change: {
  markID: string;
  colorType: MarkColorType;
  sourceType: MarkSourceType;
  noteText?: string;
}) {
  const { markID, colorType, sourceType, noteText } = change;
  return apiClient.post('/mark/update', { markID, colorType, sourceType, noteText });
}

/** Recolours several marks. */
export function updateMarksColor(ids: readonly string[], colorType: MarkColorType) {
  return apiClient.post('/marks/color/update', { ids: joined(ids), colorType });
}

/** Deletes one mark. */
export function deleteMark(markId: string) {
  return apiClient.post(`/mark/delete/${segment(markId)}`);
}

/** Deletes several marks. */
export function deleteMarks(ids: readonly string[]) {
  return apiClient.post('/marks/delete', { ids: joined(ids) });
}

/** Marks as text, Markdown or HTML (copying). */
export function exportMarksText(markIds: readonly string[], type: 'text' | 'md' | 'html') {
  return apiClient.post<string>('/marks/export/text', { markIds: joined(markIds), type });
}

/** Marks as a file; the reply's `data` is the file's bytes. */
export function exportMarksFile(
  markIds: readonly string[],
  type: 'text' | 'md' | 'html' | 'pdf',
  compressed: boolean,
) {
  return postForBytes('/marks/export', { markIds: joined(markIds), type, compressed });
}
