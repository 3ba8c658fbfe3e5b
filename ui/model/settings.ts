import { useCallback, useSyncExternalStore } from 'react';
import { MarkColorType } from './enums';
import { isPlainObject, parseJSON, subscribeKey, writeLocal } from './storage';

export interface AssistantOptions {
  copy_with_context: boolean;
  /** Question → when it was last asked (ms). */
  custom_article_questions: Record<string, number>;
  custom_paragraph_questions: Record<string, number>;
}

export interface OpenAIOptions {
  model: string;
  max_tokens: number;
  temperature: number;
  api_key: string;
}

/** The typed settings (JSON values in the local store) and their defaults. */
export const SETTING_DEFAULTS = {
  vantu_is_mark_panel_active: false as boolean,
  vantu_is_auto_mark_enabled: false as boolean,
  vantu_mute_single_deletion_notification: false as boolean,
  vantu_mark_color_type: MarkColorType.Yellow as MarkColorType,
  vantu_assistant_options: {
    copy_with_context: true,
    custom_article_questions: {},
    custom_paragraph_questions: {},
  } as AssistantOptions,
  vantu_openai_options: {
    model: 'gpt-3.5-turbo',
    max_tokens: 1024,
    temperature: 0.5,
    api_key: '',
  } as OpenAIOptions,
};

export type SettingKey = keyof typeof SETTING_DEFAULTS;
export type SettingValue<K extends SettingKey> = (typeof SETTING_DEFAULTS)[K];

// Only the mark panel and the mark colour follow other windows.
const CROSS_WINDOW: ReadonlySet<SettingKey> = new Set([
  'vantu_is_mark_panel_active',
  'vantu_mark_color_type',
]);

const cache = new Map<SettingKey, { text: string | null; value: unknown }>();

/** The stored value, or the default when nothing is stored or the text does not parse. */
export function readSetting<K extends SettingKey>(key: K): SettingValue<K> {
  const text = localStorage.getItem(key);
  const cached = cache.get(key);
  // The same text gives the same object, so components re-render only on real changes.
  if (cached && cached.text === text) return cached.value as SettingValue<K>;
  const parsed = parseJSON(text);
  const fallback: unknown = SETTING_DEFAULTS[key];
  const value =
    parsed === undefined || typeof parsed !== typeof fallback || Array.isArray(parsed)
      ? fallback
      : isPlainObject(fallback)
        ? { ...fallback, ...(parsed as object) }
        : parsed;
  cache.set(key, { text, value });
  return value as SettingValue<K>;
}

/** Stores the value's JSON text. */
export function writeSetting<K extends SettingKey>(key: K, value: SettingValue<K>): void {
  writeLocal(key, JSON.stringify(value));
}

/** Stores the default. */
export function resetSetting(key: SettingKey): void {
  writeSetting(key, SETTING_DEFAULTS[key]);
}

/** A setting for views, kept current with this window's writes (and other windows' for marks). */
export function useSetting<K extends SettingKey>(key: K) {
  const data = useSyncExternalStore(
    useCallback((listener) => subscribeKey(key, listener, CROSS_WINDOW.has(key)), [key]),
    () => readSetting(key),
  );
  const save = useCallback(
    (patch: Partial<SettingValue<K>> | SettingValue<K>) => {
      const fallback: unknown = SETTING_DEFAULTS[key];
      const next = isPlainObject(fallback)
        ? { ...fallback, ...(readSetting(key) as object), ...(patch as object) }
        : patch;
      writeSetting(key, next as SettingValue<K>);
    },
    [key],
  );
  const reset = useCallback(() => resetSetting(key), [key]);
  /** Restores the defaults of an object setting's fields, except the listed ones. */
  const resetExcept = useCallback(
    (keep: readonly string[]) => {
      const current = readSetting(key);
      if (!isPlainObject(current)) return resetSetting(key);
      const kept = Object.fromEntries(keep.filter((k) => k in current).map((k) => [k, current[k]]));
      writeSetting(key, {
        ...(SETTING_DEFAULTS[key] as object),
        ...kept,
      } as unknown as SettingValue<K>);
    },
    [key],
  );
  return { data, save, reset, resetExcept };
}
