import {
  typeFilterToWire,
  type Card,
  type IconRecord,
  type KeywordCondition,
  type SmartFolder,
} from '../model/records';
import { segment } from './fields';
import { getLanguage } from '../presentation/i18n/translate';
import { apiClient } from './http/apiClient';

type Choice = 0 | 1 | 2;

/** The smart-folder form's conditions as the user chose them. */
export interface SmartFolderForm extends IconRecord {
  name: string;
  /** Type filter values: -1 "All", -2 articles, -3 plain pages, or card types. */
  types: readonly number[];
  keywords: readonly KeywordCondition[];
  filterCondition: 0 | 1;
  showMark?: Choice;
  showStarTarget?: Choice;
  showUnread?: Choice;
  createTimeIntervalType?: Choice;
}

/** The wire fields of a smart-folder form, shared by create, update and preview. */
export function smartFolderFields(form: SmartFolderForm): Record<string, unknown> {
  const { filters, articleState } = typeFilterToWire(form.types, 'smart');
  const keywords = form.keywords.filter((condition) => condition.keyword.trim() !== '');
  return {
    name: form.name.trim(),
    keywords: JSON.stringify(keywords),
    filters,
    articleState,
    filterCondition: form.filterCondition,
    showMark: form.showMark ?? 0,
    showStarTarget: form.showStarTarget ?? 0,
    showUnread: form.showUnread ?? 0,
    createTimeIntervalType: form.createTimeIntervalType ?? 0,
    coverType: form.coverType,
    coverContent: form.coverContent,
    coverAdaptive: form.coverAdaptive,
  };
}

/** Every smart folder. */
export function getSmartFolders() {
  return apiClient.get<SmartFolder[]>('/v2/aisearch/list');
}

/** The recommended smart folders offered by the form, named in the interface's language. */
export function getRecommendedSmartFolders() {
  return apiClient.get<SmartFolder[]>('/v2/aisearch/list', {
    params: { advice: true, lang: getLanguage() },
  });
}

/** Creates a smart folder from the form. */
export function createSmartFolder(form: SmartFolderForm) {
  return apiClient.post('/v2/aisearch/new', smartFolderFields(form));
}

/** Replaces a smart folder's name and conditions with the form's. */
export function updateSmartFolder(idStr: string, form: SmartFolderForm) {
  return apiClient.post('/v2/aisearch/update', { idStr, ...smartFolderFields(form) });
}

/** Renames a smart folder (only `idStr` and `name` travel). */
export function renameSmartFolder(idStr: string, name: string) {
  return apiClient.post('/v2/aisearch/update', { idStr, name: name.trim() });
}

/** Sets a smart folder's icon (`coverType` -1 removes it). */
export function setSmartFolderIcon(idStr: string, icon: IconRecord) {
  const { coverType, coverContent, coverAdaptive } = icon;
  return apiClient.post('/v2/aisearch/update', { idStr, coverType, coverContent, coverAdaptive });
}

/** Deletes a smart folder. */
export function deleteSmartFolder(idStr: string) {
  return apiClient.post(`/aisearch/delete/${segment(idStr)}`);
}

/** Saves the smart folders' order. */
export function sortSmartFolders(idsInOrder: readonly string[]) {
  return apiClient.post('/aisearch/sort', {
    aisearchStr: JSON.stringify(idsInOrder.map((idStr) => ({ idStr }))),
  });
}

/**
 * The cards a form would hold, a page after `lastBookmarkId` when given. The name is not part of
 * the query (an unnamed form previews too). A newer first page cancels the pending one, so only
 * the newest is answered.
 */
export function previewSmartFolder(form: SmartFolderForm, lastBookmarkId?: string) {
  const fields = smartFolderFields(form);
  delete fields.name;
  return apiClient.get<Card[]>('/search_engine/my/aisearch/preview', {
    params: { ...fields, lastBookmarkId },
    cancelKey: lastBookmarkId ? undefined : '/search_engine/my/aisearch/preview',
  });
}
