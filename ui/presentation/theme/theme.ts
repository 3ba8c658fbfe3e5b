import { useSyncExternalStore } from 'react';
import {
  isReaderTheme,
  readReaderTheme,
  writeReaderTheme,
  type ReaderTheme,
} from '../../model/keys';

export type ThemePreference = 'system' | 'light' | 'dark';
export type EffectiveTheme = 'light' | 'dark';

const THEME = 'theme';
const NINETY_DAYS_S = 90 * 24 * 60 * 60;

export const isThemePreference = (value: unknown): value is ThemePreference =>
  value === 'system' || value === 'light' || value === 'dark';

const darkQuery = () => window.matchMedia?.('(prefers-color-scheme: dark)');

/** Dark when the preference is dark, or "system" while the system prefers dark. */
export function isDarkModeSelector(preference: ThemePreference, systemDark: boolean): boolean {
  return preference === 'dark' || (preference === 'system' && systemDark);
}

/** The stored preference; absent or unknown means "system". */
export function readThemePreference(): ThemePreference {
  const stored = localStorage.getItem(THEME);
  return isThemePreference(stored) ? stored : 'system';
}

let preference: ThemePreference = 'system';
let effective: EffectiveTheme = 'light';
let readerBackground: ReaderTheme = 'dark';
const listeners = new Set<() => void>();
const notify = () => listeners.forEach((listener) => listener());

function applyEffective(): void {
  const dark = isDarkModeSelector(preference, darkQuery()?.matches ?? false);
  effective = dark ? 'dark' : 'light';
  document.documentElement.classList.toggle('dark', dark);
  document.documentElement.classList.toggle('light', !dark);
  notify();
}

function mirror(next: ThemePreference): void {
  preference = next;
  document.cookie = `${THEME}=${next}; path=/; secure; samesite=lax; max-age=${NINETY_DAYS_S}`;
  document.documentElement.dataset.theme = next;
  applyEffective();
}

/** Applies and stores a theme preference (entry, cookie and `data-theme`). */
export function setTheme(next: ThemePreference): void {
  localStorage.setItem(THEME, next);
  mirror(next);
}

/** Sets the reader's dark palette ("dark" or "grey") and tells the reader. */
export function setReaderBackground(next: ReaderTheme): void {
  writeReaderTheme(next);
  readerBackground = next;
  notify();
}

/**
 * Applies the stored theme at start and keeps following it: system appearance changes while
 * the preference is "system", and valid theme or reader-background changes from other windows.
 * Returns the function that stops following.
 */
export function startTheme(): () => void {
  readerBackground = readReaderTheme();
  // An absent entry stays absent: reading a default never writes it.
  mirror(readThemePreference());
  const query = darkQuery();
  const onSystem = () => {
    if (preference === 'system') applyEffective();
  };
  const onStorage = (event: StorageEvent) => {
    if (event.key === THEME && isThemePreference(event.newValue)) mirror(event.newValue);
    if (event.key === 'vantu_reader_theme' && isReaderTheme(event.newValue)) {
      readerBackground = event.newValue;
      notify();
    }
  };
  query?.addEventListener?.('change', onSystem);
  window.addEventListener('storage', onStorage);
  return () => {
    query?.removeEventListener?.('change', onSystem);
    window.removeEventListener('storage', onStorage);
  };
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

/** The effective theme, re-rendering when it changes. */
export function useTheme(): EffectiveTheme {
  return useSyncExternalStore(subscribe, () => effective);
}

/** The theme preference as chosen ("system", "light" or "dark"). */
export function useThemePreference(): ThemePreference {
  return useSyncExternalStore(subscribe, () => preference);
}

/** The reader's dark palette. */
export function useReaderBackground(): ReaderTheme {
  return useSyncExternalStore(subscribe, () => readerBackground);
}
