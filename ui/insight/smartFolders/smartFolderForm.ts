import type { SmartFolderForm } from '../../client';
import {
  typeFilterFromWire,
  type IconRecord,
  type KeywordCondition,
  type KeywordFilterType,
  type SmartFolder,
} from '../../model/records';

/** The state fields a condition choice sets. */
export type ConditionField =
  'showStarTarget' | 'showMark' | 'createTimeIntervalType' | 'showUnread';

/** The dialog's values; `condition` holds choices such as "showMark-1", or "0" for none. */
export interface SmartFolderValues {
  name: string;
  filters: number[];
  condition: string[];
  keywords: KeywordCondition[];
  filterCondition: 0 | 1;
  icon?: IconRecord;
}

/** The condition popover's radio groups (label keys in "insight"); value 0 is "All". */
export const CONDITION_GROUPS: readonly {
  field: ConditionField;
  title: string;
  options: readonly { value: 1 | 2; label: string; days?: number }[];
}[] = [
  {
    field: 'showStarTarget',
    title: 'xb星标',
    options: [
      { value: 1, label: 'yxb已星标' },
      { value: 2, label: 'wxb未星标' },
    ],
  },
  {
    field: 'showMark',
    title: 'bz标注',
    options: [
      { value: 1, label: 'ypz已批注' },
      { value: 2, label: 'wpz未批注' },
    ],
  },
  {
    field: 'createTimeIntervalType',
    title: 'scrq收藏日期',
    options: [
      { value: 1, label: 'ntn天内', days: 7 },
      { value: 2, label: 'ntn天内', days: 30 },
    ],
  },
  {
    field: 'showUnread',
    title: 'zt状态',
    options: [
      { value: 1, label: 'wd未读' },
      { value: 2, label: 'yd已读' },
    ],
  },
];

/** Keyword field choices (value, label key in "insight"), in menu order. */
export const KEYWORD_FIELDS: readonly { value: KeywordFilterType; label: string }[] = [
  { value: 0, label: 'qb全部' },
  { value: 5, label: 'btms标题描述' },
  { value: 4, label: 'wz网址' },
  { value: 3, label: 'bq标签' },
  { value: 6, label: 'qwss全文搜索' },
];

const FIELDS = CONDITION_GROUPS.map((group) => group.field);

/** A new dialog's values. */
export const emptyValues = (): SmartFolderValues => ({
  name: '',
  filters: [],
  condition: [],
  keywords: [],
  filterCondition: 0,
});

/** The condition choices of a stored smart folder: one per non-zero field, else "0". */
export function conditionsOf(record: Pick<SmartFolder, ConditionField>): string[] {
  const chosen = FIELDS.filter((field) => Number(record[field]) > 0).map(
    (field) => `${field}-${record[field]}`,
  );
  return chosen.length > 0 ? chosen : ['0'];
}

/** The value a condition list gives one field (0 when it has no choice for it). */
export function conditionValue(condition: readonly string[], field: ConditionField): 0 | 1 | 2 {
  const choice = condition.find((item) => item.startsWith(`${field}-`));
  const value = Number(choice?.slice(field.length + 1));
  return value === 1 || value === 2 ? value : 0;
}

/** The condition list with one field set (0 clears it); "0" stands alone for none. */
export function withCondition(
  condition: readonly string[],
  field: ConditionField,
  value: 0 | 1 | 2,
): string[] {
  const others = condition.filter((item) => item !== '0' && !item.startsWith(`${field}-`));
  const next = value === 0 ? others : [...others, `${field}-${value}`];
  // Kept in the popover's order, so the summary reads the same whatever was chosen first.
  next.sort((a, b) => FIELDS.indexOf(fieldOf(a)) - FIELDS.indexOf(fieldOf(b)));
  return next.length > 0 ? next : ['0'];
}

const fieldOf = (choice: string) => choice.slice(0, choice.indexOf('-')) as ConditionField;

/** The dialog's values for a stored smart folder (editing, or a recommendation applied). */
export function valuesFromRecord(record: SmartFolder): SmartFolderValues {
  const { coverType, coverContent, coverAdaptive } = record;
  return {
    name: record.name ?? '',
    filters: typeFilterFromWire(record.filters ?? '', record.articleState ?? 0),
    condition: conditionsOf(record),
    keywords: (record.keywordList ?? []).map(({ keyword, filterType }) => ({
      keyword,
      filterType,
    })),
    filterCondition: record.filterCondition === 1 ? 1 : 0,
    icon:
      coverType !== undefined && coverType !== null && coverType !== -1
        ? { coverType, coverContent, coverAdaptive }
        : undefined,
  };
}

/**
 * The type choices after the user picked `next` from `previous`: "All" picked after other types
 * stands alone, and a type picked while "All" is chosen replaces it.
 */
export function chooseTypes(previous: readonly number[], next: readonly number[]): number[] {
  const added = next.filter((value) => !previous.includes(value));
  if (added.includes(-1)) return [-1];
  return previous.includes(-1) && next.length > 1
    ? next.filter((value) => value !== -1)
    : [...next];
}

/**
 * The request form of the dialog's values. An edited smart folder without an icon sends
 * `coverType` -1, so a removed icon stays removed.
 */
export function formFromValues(values: SmartFolderValues, editing: boolean): SmartFolderForm {
  const icon = values.icon ?? (editing ? { coverType: -1 as const } : {});
  return {
    name: values.name,
    types: values.filters,
    keywords: values.keywords.filter((condition) => condition.keyword.trim() !== ''),
    filterCondition: values.filterCondition,
    showStarTarget: conditionValue(values.condition, 'showStarTarget'),
    showMark: conditionValue(values.condition, 'showMark'),
    showUnread: conditionValue(values.condition, 'showUnread'),
    createTimeIntervalType: conditionValue(values.condition, 'createTimeIntervalType'),
    ...icon,
  };
}

/** Whether a smart folder searches the full text (its list cannot be sorted). */
export const isFullTextFolder = (record: Pick<SmartFolder, 'keywordList'>) =>
  (record.keywordList ?? []).some((condition) => condition.filterType === 6);
