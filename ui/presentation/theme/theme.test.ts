import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fakeColorScheme } from '../../test/media';
import {
  isDarkModeSelector,
  setReaderBackground,
  setTheme,
  startTheme,
  useReaderBackground,
  useTheme,
} from './theme';

const root = document.documentElement;
const isDark = () => root.classList.contains('dark');
let stop = () => {};

beforeEach(() => {
  root.className = '';
  delete root.dataset.theme;
});
afterEach(() => stop());

function storageEvent(key: string, newValue: string) {
  localStorage.setItem(key, newValue);
  window.dispatchEvent(new StorageEvent('storage', { key, newValue }));
}

describe('theme', () => {
  it.each([
    ['dark', false, true],
    ['light', true, false],
    ['system', true, true],
    ['system', false, false],
  ] as const)('preference %s with system dark %s is dark: %s', (preference, system, dark) => {
    expect(isDarkModeSelector(preference, system)).toBe(dark);
  });

  it('"system" follows the system appearance without a reload', () => {
    const system = fakeColorScheme(false);
    stop = startTheme();
    const { result } = renderHook(() => useTheme());
    expect(result.current).toBe('light');
    act(() => system.set(true));
    expect(isDark()).toBe(true);
    expect(result.current).toBe('dark');
    expect(localStorage.getItem('theme')).toBeNull();
    expect(root.dataset.theme).toBe('system');
  });

  it('"light" stays light on a dark system', () => {
    const system = fakeColorScheme(true);
    localStorage.setItem('theme', 'light');
    stop = startTheme();
    expect(isDark()).toBe(false);
    act(() => system.set(false));
    act(() => system.set(true));
    expect(isDark()).toBe(false);
  });

  it('setTheme stores the preference and applies it', () => {
    fakeColorScheme(false);
    stop = startTheme();
    setTheme('dark');
    expect(localStorage.getItem('theme')).toBe('dark');
    expect(root.dataset.theme).toBe('dark');
    expect(isDark()).toBe(true);
  });

  it.each([
    ['theme', 'dark', true],
    ['theme', 'midnight', false],
  ])('another window setting %s to %s is adopted: %s', (key, value, dark) => {
    fakeColorScheme(false);
    stop = startTheme();
    storageEvent(key, value);
    expect(isDark()).toBe(dark);
  });

  it('takes over valid reader backgrounds from other windows only', () => {
    fakeColorScheme(false);
    stop = startTheme();
    const { result } = renderHook(() => useReaderBackground());
    expect(result.current).toBe('dark');
    act(() => storageEvent('vantu_reader_theme', 'light'));
    expect(result.current).toBe('dark');
    act(() => storageEvent('vantu_reader_theme', 'grey'));
    expect(result.current).toBe('grey');
    act(() => setReaderBackground('dark'));
    expect(result.current).toBe('dark');
    expect(localStorage.getItem('vantu_reader_theme')).toBe('dark');
  });
});
