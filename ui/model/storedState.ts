import { useCallback, useEffect, useRef, useState } from 'react';
import { isPlainObject, parseJSON, subscribeKey, writeLocal } from './storage';

/**
 * Merges a stored text over a default: objects field by field, arrays united with the default,
 * numbers parsed, strings taken as they are. Text that does not fit reads as the default.
 */
export function mergeStored<T>(text: string | null, fallback: T): T {
  if (text === null) return fallback;
  if (typeof fallback === 'string') return text as T;
  if (typeof fallback === 'number') {
    const n = Number(text);
    return (text.trim() !== '' && Number.isFinite(n) ? n : fallback) as T;
  }
  const parsed = parseJSON(text);
  if (Array.isArray(fallback)) {
    return (Array.isArray(parsed) ? [...new Set([...fallback, ...parsed])] : fallback) as T;
  }
  if (isPlainObject(fallback))
    return (isPlainObject(parsed) ? { ...fallback, ...parsed } : fallback) as T;
  return (parsed === undefined || typeof parsed !== typeof fallback ? fallback : parsed) as T;
}

/** The text a value is stored as; strings are stored raw so they read back unchanged. */
export function storedText(value: unknown): string {
  return typeof value === 'string' ? value : JSON.stringify(value);
}

/**
 * State kept under a local key: read once on mount, merged over the default, written on every
 * change, and following changes that other windows make.
 */
export function useStoredState<T>(key: string, fallback: T) {
  const fallbackRef = useRef(fallback);
  const [value, setValue] = useState<T>(() => mergeStored(localStorage.getItem(key), fallback));
  const valueRef = useRef(value);

  useEffect(
    () =>
      subscribeKey(
        key,
        () => {
          const text = localStorage.getItem(key);
          // Our own write comes back through the subscription; it changes nothing.
          if (text === storedText(valueRef.current)) return;
          valueRef.current = mergeStored(text, fallbackRef.current);
          setValue(valueRef.current);
        },
        true,
      ),
    [key],
  );

  const update = useCallback(
    (next: T | ((previous: T) => T)) => {
      const resolved = typeof next === 'function' ? (next as (p: T) => T)(valueRef.current) : next;
      valueRef.current = resolved;
      setValue(resolved);
      writeLocal(key, storedText(resolved));
    },
    [key],
  );
  return [value, update] as const;
}
