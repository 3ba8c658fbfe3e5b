import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import {
  addSearchKeyword,
  readAsideWidth,
  readCardFilter,
  readCardLayout,
  readCardSorter,
  readExpanded,
  readReaderTheme,
  readSearchHistory,
  readSetting,
  readToolbarActions,
  resetSetting,
  takeUnsavedNote,
  keepUnsavedNote,
  isSectionOpen,
  isOutlinePinned,
  mergeStored,
  useSetting,
  useStoredState,
  writeCardFilter,
  writeSetting,
  writeToolbarActions,
} from './persisted';

const store = (key: string, value: string | null) => {
  if (value !== null) localStorage.setItem(key, value);
};

describe('reading stored keys', () => {
  it.each([
    // key, stored, read, expected
    ['vantu_bookmark_filter', '{"types":[2],"fieldType":0}', readCardFilter, { types: [2] }],
    [
      'vantu_bookmark_filter',
      '{"types":[1],"archiving":true}',
      readCardFilter,
      { types: [1], archiving: true },
    ],
    ['vantu_bookmark_filter', '{broken', readCardFilter, {}],
    ['vantu_bookmark_sorter', null, readCardSorter, 'date-desc'],
    ['vantu_bookmark_sorter', 'title-asc', readCardSorter, 'title-asc'],
    ['vantu_bookmark_sorter', 'sideways', readCardSorter, 'date-desc'],
    ['vantu_bookmark_layout', 'list-simple', readCardLayout, 'list-simple'],
    ['vantu_bookmark_layout', 'grid', readCardLayout, 'card'],
    ['vantu_keywords_global_search', '["a",1]', readSearchHistory, []],
    ['vantu_keywords_global_search', '"a"', readSearchHistory, []],
    ['vantu_basic_aside_width', 'wide', readAsideWidth, 290],
    ['vantu_basic_aside_width', '320', readAsideWidth, 320],
    ['vantu_reader_theme', 'light', readReaderTheme, 'dark'],
    ['vantu_reader_theme', 'grey', readReaderTheme, 'grey'],
    ['vantu_reader_toolbar_actions', 'style', readToolbarActions, ['style', 'more']],
    ['vantu_reader_toolbar_actions', null, readToolbarActions, ['style', 'assistant', 'more']],
    ['vantu_collapse_folder', null, () => isSectionOpen('vantu_collapse_folder'), true],
    ['vantu_collapse_folder', '', () => isSectionOpen('vantu_collapse_folder'), false],
    ['vantu_is_reader_outline_pinned', 'nonsense', isOutlinePinned, true],
    ['vantu_is_reader_outline_pinned', 'false', isOutlinePinned, false],
  ])('%s = %j', (key, stored, read, expected) => {
    store(key, stored);
    expect(read()).toEqual(expected);
  });
});

describe('writing stored keys', () => {
  it('keeps the five newest distinct search keywords', () => {
    ['a', 'b', 'c', 'd', 'e', 'f', 'c'].forEach(addSearchKeyword);
    expect(readSearchHistory()).toEqual(['c', 'f', 'e', 'd', 'b']);
  });

  it('does not remember filters chosen on search routes', () => {
    writeCardFilter({ types: [3] }, true);
    expect(localStorage.getItem('vantu_bookmark_filter')).toBeNull();
    writeCardFilter({ types: [3] }, false);
    expect(readCardFilter()).toEqual({ types: [3] });
  });

  it('stores the computed expansion the first time a tree is shown', () => {
    const parents = () => ['f1', 'f2'];
    expect(readExpanded('vantu_tree_keys_expanded_folder', parents)).toEqual(['f1', 'f2']);
    expect(localStorage.getItem('vantu_tree_keys_expanded_folder')).toBe('["f1","f2"]');
    expect(readExpanded('vantu_tree_keys_expanded_folder_archive', parents)).toEqual([]);
    expect(localStorage.getItem('vantu_tree_keys_expanded_folder_archive')).toBeNull();
  });

  it.each([
    [['assistant'], 'assistant,more'],
    [[], null],
  ])('toolbar %j is stored as %s', (items, stored) => {
    localStorage.setItem('vantu_reader_toolbar_actions', 'style,more');
    writeToolbarActions(items);
    expect(localStorage.getItem('vantu_reader_toolbar_actions')).toBe(stored);
  });

  it('gives an unsaved note back once, only to its mark', () => {
    keepUnsavedNote('m1', 'draft');
    expect(takeUnsavedNote('m2')).toBeUndefined();
    expect(takeUnsavedNote('m1')).toBe('draft');
    expect(takeUnsavedNote('m1')).toBeUndefined();
  });
});

describe('typed settings', () => {
  it.each([
    ['vantu_is_mark_panel_active', null, false],
    ['vantu_is_mark_panel_active', 'true', true],
    ['vantu_is_mark_panel_active', '"yes"', false],
    ['vantu_mark_color_type', '{{', 1],
    ['vantu_mark_color_type', '4', 4],
    [
      'vantu_openai_options',
      '{"model":"m"}',
      { model: 'm', max_tokens: 1024, temperature: 0.5, api_key: '' },
    ],
  ] as const)('%s stored as %s reads %j', (key, stored, expected) => {
    store(key, stored);
    expect(readSetting(key)).toEqual(expected);
  });

  it('reading never writes a default', () => {
    readSetting('vantu_assistant_options');
    expect(localStorage.length).toBe(0);
    resetSetting('vantu_mark_color_type');
    expect(localStorage.getItem('vantu_mark_color_type')).toBe('1');
  });

  it('useSetting merges patches, resets, and keeps chosen fields', () => {
    const { result } = renderHook(() => useSetting('vantu_assistant_options'));
    act(() => result.current.save({ copy_with_context: false }));
    act(() => result.current.save({ custom_article_questions: { why: 5 } }));
    expect(result.current.data).toEqual({
      copy_with_context: false,
      custom_article_questions: { why: 5 },
      custom_paragraph_questions: {},
    });
    act(() => result.current.resetExcept(['custom_article_questions']));
    expect(result.current.data.copy_with_context).toBe(true);
    expect(result.current.data.custom_article_questions).toEqual({ why: 5 });
    act(() => result.current.reset());
    expect(result.current.data.custom_article_questions).toEqual({});
  });

  it.each([
    ['vantu_mark_color_type', '3', 3],
    ['vantu_is_auto_mark_enabled', 'true', false],
  ] as const)('%s follows other windows: %s → %j', (key, value, seen) => {
    const { result } = renderHook(() => useSetting(key));
    act(() => {
      localStorage.setItem(key, value);
      window.dispatchEvent(new StorageEvent('storage', { key, newValue: value }));
    });
    expect(result.current.data).toBe(seen);
  });

  it('writeSetting stores JSON text', () => {
    writeSetting('vantu_is_auto_mark_enabled', true);
    expect(localStorage.getItem('vantu_is_auto_mark_enabled')).toBe('true');
  });
});

describe('stored-state hook', () => {
  it.each([
    ['object', '{"fontSize":6}', { a: 1, fontSize: 4 }, { a: 1, fontSize: 6 }],
    ['array', '["c","a"]', ['a', 'b'], ['a', 'b', 'c']],
    ['number', '12', 3, 12],
    ['number junk', 'x', 3, 3],
    ['string', 'plain text', '', 'plain text'],
    ['object junk', '[1]', { a: 1 }, { a: 1 }],
  ])('merges a stored %s over the default', (_, text, fallback, expected) => {
    expect(mergeStored(text, fallback)).toEqual(expected);
  });

  it('writes every change and follows other windows', () => {
    const { result } = renderHook(() => useStoredState('style', { width: 680, size: 4 }));
    act(() => result.current[1]((s) => ({ ...s, size: 5 })));
    expect(localStorage.getItem('style')).toBe('{"width":680,"size":5}');
    act(() => {
      localStorage.setItem('style', '{"width":700}');
      window.dispatchEvent(new StorageEvent('storage', { key: 'style' }));
    });
    expect(result.current[0]).toEqual({ width: 700, size: 4 });
  });
});
