import { vi } from 'vitest';

/** A controllable stand-in for `matchMedia('(prefers-color-scheme: dark)')`. */
export function fakeColorScheme(dark: boolean, supported = true) {
  const listeners = new Set<(event: { matches: boolean }) => void>();
  const query = {
    get matches() {
      return state.dark;
    },
    media: supported ? '(prefers-color-scheme: dark)' : 'not all',
    addEventListener: (_: string, fn: (event: { matches: boolean }) => void) => listeners.add(fn),
    removeEventListener: (_: string, fn: (event: { matches: boolean }) => void) =>
      listeners.delete(fn),
  };
  const state = {
    dark,
    /** Switches the system appearance and tells the listeners, as the browser would. */
    set(next: boolean) {
      state.dark = next;
      listeners.forEach((fn) => fn({ matches: next }));
    },
  };
  vi.stubGlobal(
    'matchMedia',
    vi.fn(() => query),
  );
  return state;
}
