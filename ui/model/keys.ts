import { CARD_SORTS, MARK_SORTS, CARD_LAYOUTS, type CardLayout } from './options';
import { isPlainObject, parseJSON, writeLocal } from './storage';
import { mergeStored } from './storedState';

const local = (key: string) => localStorage.getItem(key);

/** Reads a JSON value once and removes it: hand-overs between pages are used a single time. */
function takeJSON(store: Storage, key: string): unknown {
  const value = parseJSON(store.getItem(key));
  store.removeItem(key);
  return value;
}

const isStringArray = (value: unknown): value is string[] =>
  Array.isArray(value) && value.every((item) => typeof item === 'string');
const isNumberArray = (value: unknown): value is number[] =>
  Array.isArray(value) && value.every((item) => typeof item === 'number');

// ── Card and mark lists ──────────────────────────────────────────────────────

export interface CardFilter {
  types?: number[];
  archiving?: boolean;
  fieldType?: number;
  deepSearch?: boolean;
}

/** The last card filter; only `types` and `archiving` are read back. */
export function readCardFilter(): Pick<CardFilter, 'types' | 'archiving'> {
  const stored = parseJSON(local('vantu_bookmark_filter'));
  if (!isPlainObject(stored)) return {};
  const filter: Pick<CardFilter, 'types' | 'archiving'> = {};
  if (isNumberArray(stored.types)) filter.types = stored.types;
  if (typeof stored.archiving === 'boolean') filter.archiving = stored.archiving;
  return filter;
}

/** Remembers the fields of the card filter the user changed; search routes keep nothing. */
export function writeCardFilter(changed: CardFilter, onSearchRoute: boolean): void {
  if (!onSearchRoute) writeLocal('vantu_bookmark_filter', JSON.stringify(changed));
}

function validKey(text: string | null, keys: readonly { key: string }[], fallback: string) {
  return text !== null && keys.some((option) => option.key === text) ? text : fallback;
}

/** The last card order, "date-desc" when none (or an unknown one) is stored. */
export function readCardSorter(): string {
  return validKey(local('vantu_bookmark_sorter'), CARD_SORTS, 'date-desc');
}

export function writeCardSorter(key: string, onSearchRoute: boolean): void {
  if (!onSearchRoute) writeLocal('vantu_bookmark_sorter', key);
}

/** The card list layout, shared by the normal and the archive list. */
export function readCardLayout(): CardLayout {
  return validKey(local('vantu_bookmark_layout'), CARD_LAYOUTS, 'card') as CardLayout;
}

export function writeCardLayout(layout: CardLayout): void {
  writeLocal('vantu_bookmark_layout', layout);
}

/** The last mark filter; only `types` is read back. */
export function readMarkFilter(): { types?: number[] } {
  const stored = parseJSON(local('vantu_mark_filter'));
  return isPlainObject(stored) && isNumberArray(stored.types) ? { types: stored.types } : {};
}

export function writeMarkFilter(filter: { types?: number[]; colors?: number[] }): void {
  writeLocal('vantu_mark_filter', JSON.stringify(filter));
}

export function readMarkSorter(): string {
  return validKey(local('vantu_mark_sorter'), MARK_SORTS, 'date-desc');
}

export function writeMarkSorter(key: string): void {
  writeLocal('vantu_mark_sorter', key);
}

/** How many recent global-search keywords are kept. */
export const SEARCH_HISTORY_LIMIT = 5;

/** Recent global-search keywords, newest first; anything but an array of strings reads as []. */
export function readSearchHistory(): string[] {
  const stored = parseJSON(local('vantu_keywords_global_search'));
  return isStringArray(stored) ? stored : [];
}

/** Puts a keyword at the front, without duplicates, keeping the newest five. */
export function addSearchKeyword(keyword: string): string[] {
  if (!keyword) return readSearchHistory();
  const next = [keyword, ...readSearchHistory().filter((k) => k !== keyword)].slice(
    0,
    SEARCH_HISTORY_LIMIT,
  );
  writeLocal('vantu_keywords_global_search', JSON.stringify(next));
  return next;
}

/** Takes one keyword out of the search history. */
export function removeSearchKeyword(keyword: string): string[] {
  const next = readSearchHistory().filter((k) => k !== keyword);
  writeLocal('vantu_keywords_global_search', JSON.stringify(next));
  return next;
}

/** Up to this many cards open at once without asking. */
export const OPEN_WITHOUT_CONFIRMATION = 20;

export const isBatchVisitNoticeConfirmed = () => local('vantu_bookmarks_batch_visit_tips') === '1';
export const confirmBatchVisitNotice = () => writeLocal('vantu_bookmarks_batch_visit_tips', '1');

// ── Navigation ───────────────────────────────────────────────────────────────

export const DEFAULT_ASIDE_WIDTH = 290;

/** The sidebar width in pixels; a stored value that is not a number reads as 290. */
export function readAsideWidth(): number {
  return mergeStored(local('vantu_basic_aside_width'), DEFAULT_ASIDE_WIDTH);
}

/** Stores the width, or 290 for "reset". */
export function writeAsideWidth(width: number | 'reset'): void {
  writeLocal('vantu_basic_aside_width', String(width === 'reset' ? DEFAULT_ASIDE_WIDTH : width));
}

export type SidebarSection =
  'vantu_collapse_folder' | 'vantu_collapse_smartfolder' | 'vantu_collapse_folder_archive';

/** Sidebar sections are open ("1") unless closed (empty). */
export const isSectionOpen = (section: SidebarSection) => (local(section) ?? '1') === '1';
export const setSectionOpen = (section: SidebarSection, open: boolean) =>
  writeLocal(section, open ? '1' : '');

export type ExpandedKey =
  | 'vantu_tree_keys_expanded_folder'
  | 'vantu_tree_keys_expanded_folder_archive'
  | 'vantu_expanded_tags';

/**
 * Expanded nodes of a tree. The folder and tag trees start with every parent expanded: that
 * computed list is stored the first time, so later reads are the user's choice. The archived
 * folder tree starts collapsed.
 */
export function readExpanded(key: ExpandedKey, parentIds: () => string[]): string[] {
  const stored = parseJSON(local(key));
  if (isStringArray(stored)) return stored;
  if (key === 'vantu_tree_keys_expanded_folder_archive') return [];
  const initial = parentIds();
  writeLocal(key, JSON.stringify(initial));
  return initial;
}

/** Adds or removes one node and returns the new list. */
export function toggleExpanded(key: ExpandedKey, id: string, parentIds: () => string[]): string[] {
  const current = readExpanded(key, parentIds);
  const next = current.includes(id) ? current.filter((k) => k !== id) : [...current, id];
  writeLocal(key, JSON.stringify(next));
  return next;
}

export type TagSortType = 'rank' | 'name';
export const readTagSortType = (): TagSortType =>
  local('vantu_tag_sort_type') === 'name' ? 'name' : 'rank';
export const writeTagSortType = (type: TagSortType) => writeLocal('vantu_tag_sort_type', type);

// ── Reader ───────────────────────────────────────────────────────────────────

/** Reader typography; the field is spelled `linHeight` on purpose (stored data uses it). */
export interface ReaderStyle {
  contentWidth: number;
  fontSize: number;
  linHeight: number;
  fontFamily: string;
}

export const DEFAULT_READER_STYLE: ReaderStyle = {
  contentWidth: 680,
  fontSize: 4,
  linHeight: 5,
  fontFamily: '',
};

export type ReaderTheme = 'grey' | 'dark';

/** The reader's dark palette; other stored values are ignored. */
export function readReaderTheme(): ReaderTheme {
  return local('vantu_reader_theme') === 'grey' ? 'grey' : 'dark';
}

export const isReaderTheme = (value: unknown): value is ReaderTheme =>
  value === 'grey' || value === 'dark';

export function writeReaderTheme(theme: ReaderTheme): void {
  if (isReaderTheme(theme)) writeLocal('vantu_reader_theme', theme);
}

const DEFAULT_TOOLBAR = ['style', 'assistant', 'more'];

/** Items pinned to the reader toolbar; "more" is always there. */
export function readToolbarActions(): string[] {
  const stored = local('vantu_reader_toolbar_actions');
  const items = stored === null ? DEFAULT_TOOLBAR : stored.split(',').filter(Boolean);
  return items.includes('more') ? items : [...items, 'more'];
}

/** Stores the chosen items ("more" added); an empty choice removes the key. */
export function writeToolbarActions(items: readonly string[]): void {
  if (items.length === 0) return writeLocal('vantu_reader_toolbar_actions', undefined);
  const withMore = items.includes('more') ? items : [...items, 'more'];
  writeLocal('vantu_reader_toolbar_actions', withMore.join(','));
}

export const isOutlinePinned = () => local('vantu_is_reader_outline_pinned') !== 'false';
export const setOutlinePinned = (pinned: boolean) =>
  writeLocal('vantu_is_reader_outline_pinned', String(pinned));

/** Keeps an unsaved annotation when the note editor had to close. */
export function keepUnsavedNote(markId: string, text: string): void {
  writeLocal('vantu_reader_temp_note_text', JSON.stringify({ key: markId, text }));
}

/** The unsaved annotation of this mark, given back once. */
export function takeUnsavedNote(markId: string): string | undefined {
  const stored = parseJSON(local('vantu_reader_temp_note_text'));
  if (!isPlainObject(stored) || stored.key !== markId || typeof stored.text !== 'string') {
    return undefined;
  }
  writeLocal('vantu_reader_temp_note_text', undefined);
  return stored.text;
}

/** Hands a changed card to the open reader (this window only). */
export function handCardToReader(card: object): void {
  sessionStorage.setItem('vantu_reader_update_bookmark', JSON.stringify(card));
}

/** The card handed to the reader, taken once. */
export function takeCardForReader(): Record<string, unknown> | undefined {
  const card = takeJSON(sessionStorage, 'vantu_reader_update_bookmark');
  return isPlainObject(card) ? card : undefined;
}

export const isCustomActionNoticeSeen = () => local('vantu_url_scheme_used_first') === '1';
export const markCustomActionNoticeSeen = () => writeLocal('vantu_url_scheme_used_first', '1');

// ── Settings, sharing and sign-in hand-overs ─────────────────────────────────

export interface DomainInfo {
  type: 'white' | 'black';
  /** The card's address, percent-encoded. */
  url: string;
}

export function handDomainToSettings(info: DomainInfo): void {
  writeLocal('vantu_domain_info', JSON.stringify(info));
}

/** The site hand-over for the site-list settings, taken once. */
export function takeDomainInfo(): DomainInfo | undefined {
  const info = takeJSON(localStorage, 'vantu_domain_info');
  return isPlainObject(info) &&
    (info.type === 'white' || info.type === 'black') &&
    typeof info.url === 'string'
    ? { type: info.type, url: info.url }
    : undefined;
}

export function readSavedShareNames(): string[] {
  return (local('vantu_share_saved_names') ?? '').split(',').filter(Boolean);
}

export function addSavedShareName(name: string): void {
  const names = readSavedShareNames();
  if (!names.includes(name)) writeLocal('vantu_share_saved_names', [...names, name].join(','));
}

/** The validated client-authorisation query ("?…") kept while the sign-in form is open. */
export const readSigninAuth = () => sessionStorage.getItem('vantu_signin_auth');
export const writeSigninAuth = (query: string) =>
  sessionStorage.setItem('vantu_signin_auth', query);
export const clearSigninAuth = () => sessionStorage.removeItem('vantu_signin_auth');

// ── Import ───────────────────────────────────────────────────────────────────

/** The import this window started last; `announced` once its end was told to the user. */
export interface ImportTask {
  taskId: string;
  announced: boolean;
}

/** Kept for this window, so a reload finds a running import again; sign-out forgets it. */
export function readImportTask(): ImportTask | null {
  const task = parseJSON(sessionStorage.getItem('vantu_import_task'));
  return isPlainObject(task) &&
    typeof task.taskId === 'string' &&
    typeof task.announced === 'boolean'
    ? { taskId: task.taskId, announced: task.announced }
    : null;
}

export function writeImportTask(task: ImportTask | null): void {
  if (task) sessionStorage.setItem('vantu_import_task', JSON.stringify(task));
  else sessionStorage.removeItem('vantu_import_task');
}
