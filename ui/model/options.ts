import { BookmarkOrderType } from './enums';

/** How a sort key becomes a query: relevance, the cursor query, or the paged query. */
export type SortQuery =
  | { form: 'relevance' }
  | { form: 'cursor'; asc: boolean }
  | { form: 'paged'; orderType: BookmarkOrderType; asc: boolean };

export interface SortOption {
  key: string;
  /** Localisation key in "card" (the mark lists look in "highlights/all" first). */
  label: string;
  query: SortQuery;
}

/** Card sort keys with their labels and queries; "best-match" belongs to search views only. */
export const CARD_SORTS: readonly SortOption[] = [
  { key: 'best-match', label: 'zjpp最佳匹配', query: { form: 'relevance' } },
  { key: 'date-desc', label: 'cjsjzx创建时间最新', query: { form: 'cursor', asc: false } },
  { key: 'date-asc', label: 'cjsjzz创建时间最早', query: { form: 'cursor', asc: true } },
  {
    key: 'update-date-desc',
    label: 'gxsjzx更新时间最新',
    query: { form: 'paged', orderType: BookmarkOrderType.UpdatedTime, asc: false },
  },
  {
    key: 'update-date-asc',
    label: 'gxsjzz更新时间最早',
    query: { form: 'paged', orderType: BookmarkOrderType.UpdatedTime, asc: true },
  },
  {
    key: 'title-asc',
    label: 'btsx标题升序',
    query: { form: 'paged', orderType: BookmarkOrderType.Title, asc: true },
  },
  {
    key: 'title-desc',
    label: 'btjx标题降序',
    query: { form: 'paged', orderType: BookmarkOrderType.Title, asc: false },
  },
  {
    key: 'url-asc',
    label: 'wzsx网址升序',
    query: { form: 'paged', orderType: BookmarkOrderType.Website, asc: true },
  },
  {
    key: 'url-desc',
    label: 'wzjx网址降序',
    query: { form: 'paged', orderType: BookmarkOrderType.Website, asc: false },
  },
];

const NOT_FOR_MARKS = new Set(['best-match', 'title-asc', 'title-desc']);

/** The mark lists' sort keys: the card keys without relevance and title orders. */
export const MARK_SORTS: readonly SortOption[] = CARD_SORTS.filter(
  (s) => !NOT_FOR_MARKS.has(s.key),
);

export type CardLayout = 'card' | 'card-simple' | 'list' | 'list-simple' | 'list-simple-title';

/** Card list layouts with their label keys (namespace "card"). */
export const CARD_LAYOUTS: readonly { key: CardLayout; label: string }[] = [
  { key: 'card', label: 'xxkp详细卡片' },
  { key: 'card-simple', label: 'jjkp简洁卡片' },
  { key: 'list', label: 'xxlb详细列表' },
  { key: 'list-simple', label: 'jjlb简洁列表' },
  { key: 'list-simple-title', label: 'btlb标题列表' },
];

/** Type filter values with their label keys (namespace "card"), in menu order. */
export const TYPE_FILTERS: readonly { value: number; label: string }[] = [
  { value: -1, label: 'qb全部' },
  { value: -2, label: 'wz文章' },
  { value: -3, label: 'wy网页' },
  { value: 1, label: 'pd片段' },
  { value: 2, label: 'sj速记' },
  { value: 3, label: 'tp图片' },
  { value: 4, label: 'yp音频' },
  { value: 5, label: 'sp视频' },
  { value: 6, label: 'wj文件' },
];

/** Keyword condition kinds of smart folders with their label keys (namespace "insight"). */
export const KEYWORD_FILTERS: readonly { value: 0 | 3 | 4 | 5 | 6; label: string }[] = [
  { value: 0, label: 'qb全部' },
  { value: 3, label: 'bq标签' },
  { value: 4, label: 'wz网址' },
  { value: 5, label: 'btms标题描述' },
  { value: 6, label: 'qwss全文搜索' },
];
