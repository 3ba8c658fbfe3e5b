/** Which of the web view's stores a key lives in. */
export type Store = 'local' | 'session';

export function storeOf(store: Store): Storage {
  return store === 'local' ? localStorage : sessionStorage;
}

/** Parses stored JSON text; text that does not parse reads as absent. */
export function parseJSON(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

type Listener = () => void;
const listeners = new Map<string, Set<Listener>>();

/** Tells this window's subscribers of `key` that it changed. */
export function notifyKey(key: string): void {
  listeners.get(key)?.forEach((listener) => listener());
}

/**
 * Subscribes to changes of `key`: writes through this module in this window and, when
 * `crossWindow` is set, storage events from other windows of the same origin.
 */
export function subscribeKey(key: string, listener: Listener, crossWindow: boolean): () => void {
  let set = listeners.get(key);
  if (!set) listeners.set(key, (set = new Set()));
  set.add(listener);
  const onStorage = (event: StorageEvent) => {
    if (event.key === key || event.key === null) listener();
  };
  if (crossWindow) window.addEventListener('storage', onStorage);
  return () => {
    set.delete(listener);
    if (crossWindow) window.removeEventListener('storage', onStorage);
  };
}

/** Writes (or removes, for undefined) a local value and tells this window's subscribers. */
export function writeLocal(key: string, text: string | undefined): void {
  if (text === undefined) localStorage.removeItem(key);
  else localStorage.setItem(key, text);
  notifyKey(key);
}
