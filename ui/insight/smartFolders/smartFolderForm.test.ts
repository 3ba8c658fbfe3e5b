import { describe, expect, it } from 'vitest';
import { smartFolderFields } from '../../client';
import type { SmartFolder } from '../../model/records';
import {
  chooseTypes,
  emptyValues,
  formFromValues,
  valuesFromRecord,
  withCondition,
  type SmartFolderValues,
} from './smartFolderForm';

const values = (fields: Partial<SmartFolderValues>): SmartFolderValues => ({
  ...emptyValues(),
  name: 'Reading',
  ...fields,
});

const record = (fields: Partial<SmartFolder>): SmartFolder =>
  ({
    idStr: '1',
    name: 'Reading',
    keywordList: [],
    filters: '',
    articleState: 0,
    filterCondition: 0,
    showStarTarget: 0,
    showMark: 0,
    createTimeIntervalType: 0,
    showUnread: 0,
    ...fields,
  }) as SmartFolder;

const saved = (fields: Partial<SmartFolderValues>, editing = false) =>
  smartFolderFields(formFromValues(values(fields), editing));

describe('dialog values to the stored record', () => {
  it.each([
    ['nothing chosen', {}, { filters: '', articleState: 0 }],
    ['"All"', { filters: [-1] }, { filters: '', articleState: 0 }],
    ['"Article" only', { filters: [-2] }, { filters: '0', articleState: 1 }],
    ['"Website" only', { filters: [-3] }, { filters: '0', articleState: 2 }],
    ['"Article" and "Website"', { filters: [-2, -3] }, { filters: '0', articleState: 0 }],
    [
      '"Website" with image and memo',
      { filters: [-3, 3, 2] },
      { filters: '3,2,0', articleState: 2 },
    ],
    ['memo only', { filters: [2] }, { filters: '2', articleState: 0 }],
  ])('types: %s', (_case, fields, expected) => {
    expect(saved(fields)).toMatchObject(expected);
  });

  it.each([
    ['no condition', ['0'], [0, 0, 0, 0]],
    ['starred', ['showStarTarget-1'], [1, 0, 0, 0]],
    ['not annotated', ['showMark-2'], [0, 2, 0, 0]],
    ['within 30 days and viewed', ['createTimeIntervalType-2', 'showUnread-2'], [0, 0, 2, 2]],
    [
      'every field',
      ['showStarTarget-2', 'showMark-1', 'createTimeIntervalType-1', 'showUnread-1'],
      [2, 1, 1, 1],
    ],
  ])('conditions: %s', (_case, condition, [star, mark, days, unread]) => {
    expect(saved({ condition })).toMatchObject({
      showStarTarget: star,
      showMark: mark,
      createTimeIntervalType: days,
      showUnread: unread,
    });
  });

  it.each([
    ['none', [], 0, '[]'],
    ['blank rows dropped', [{ keyword: '  ', filterType: 0 as const }], 0, '[]'],
    [
      'two kept with "And"',
      [
        { keyword: 'rust', filterType: 5 as const },
        { keyword: '', filterType: 3 as const },
        { keyword: 'tides', filterType: 6 as const },
      ],
      1,
      '[{"keyword":"rust","filterType":5},{"keyword":"tides","filterType":6}]',
    ],
  ] as const)('keywords: %s', (_case, keywords, filterCondition, expected) => {
    const fields = saved({ keywords: [...keywords], filterCondition });
    expect(fields.keywords).toBe(expected);
    expect(fields.filterCondition).toBe(filterCondition);
  });

  it('trims the name, keeps a chosen icon and removes a missing one only when editing', () => {
    expect(saved({ name: '  To read  ' }).name).toBe('To read');
    const emoji = { coverType: 1 as const, coverContent: '📚', coverAdaptive: false };
    expect(saved({ icon: emoji }, true)).toMatchObject({ coverType: 1, coverContent: '📚' });
    expect(saved({}, true).coverType).toBe(-1);
    expect(saved({}, false).coverType).toBeUndefined();
  });
});

describe('stored record to dialog values', () => {
  it.each([
    ['empty filters', { filters: '' }, [-1]],
    ['articles only', { filters: '0', articleState: 1 as const }, [-2]],
    ['both halves', { filters: '0', articleState: 0 as const }, [-2, -3]],
    ['plain pages and images', { filters: '0,3', articleState: 2 as const }, [-3, 3]],
    ['files and audio', { filters: '6,4' }, [6, 4]],
  ])('types: %s', (_case, fields, expected) => {
    expect(valuesFromRecord(record(fields)).filters).toEqual(expected);
  });

  it.each([
    ['none', {}, ['0']],
    [
      'starred, unread, 7 days',
      { showStarTarget: 1 as const, showUnread: 1 as const, createTimeIntervalType: 1 as const },
      ['showStarTarget-1', 'createTimeIntervalType-1', 'showUnread-1'],
    ],
    ['annotated', { showMark: 1 as const }, ['showMark-1']],
  ])('conditions: %s', (_case, fields, expected) => {
    expect(valuesFromRecord(record(fields)).condition).toEqual(expected);
  });

  it('copies keywords, their combination, the name and the icon; a removed icon is none', () => {
    const keywordList = [{ keyword: 'rust', filterType: 3 as const }];
    const withIcon = valuesFromRecord(
      record({ keywordList, filterCondition: 1, coverType: 1, coverContent: '🦀' }),
    );
    expect(withIcon).toMatchObject({
      keywords: keywordList,
      filterCondition: 1,
      name: 'Reading',
      icon: { coverType: 1, coverContent: '🦀' },
    });
    expect(valuesFromRecord(record({ coverType: -1 })).icon).toBeUndefined();
  });

  it('comes back to the same record after a round trip', () => {
    const stored = record({
      filters: '0,3',
      articleState: 2,
      showMark: 2,
      showUnread: 1,
      keywordList: [{ keyword: 'tides', filterType: 6 }],
      filterCondition: 1,
    });
    expect(smartFolderFields(formFromValues(valuesFromRecord(stored), true))).toMatchObject({
      filters: '3,0',
      articleState: 2,
      showMark: 2,
      showUnread: 1,
      showStarTarget: 0,
      keywords: '[{"keyword":"tides","filterType":6}]',
      filterCondition: 1,
    });
  });
});

describe('choosing', () => {
  it.each([
    ['"All" after other types stands alone', [2, 3], [2, 3, -1], [-1]],
    ['a type while "All" is chosen replaces it', [-1], [-1, 4], [4]],
    ['removing a type keeps the rest', [2, 3], [3], [3]],
    ['adding a type to others', [2], [2, -2], [2, -2]],
  ])('types: %s', (_case, previous, next, expected) => {
    expect(chooseTypes(previous, next)).toEqual(expected);
  });

  it.each([
    ['sets a field on none', ['0'], 'showMark', 1, ['showMark-1']],
    ['replaces its own field', ['showMark-1'], 'showMark', 2, ['showMark-2']],
    ['clears to none', ['showMark-1'], 'showMark', 0, ['0']],
    [
      'keeps the popover order',
      ['showUnread-1'],
      'showStarTarget',
      2,
      ['showStarTarget-2', 'showUnread-1'],
    ],
  ] as const)('conditions: %s', (_case, condition, field, value, expected) => {
    expect(withCondition(condition, field, value)).toEqual(expected);
  });
});
