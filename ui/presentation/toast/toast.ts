export type ToastKind = 'success' | 'error' | 'info' | 'warning' | 'loading';

export interface Toast {
  key: string;
  kind: ToastKind;
  text: string;
  /** Seconds on screen; 0 keeps it until it is replaced or removed. */
  duration: number;
}

export interface ToastOptions {
  /** A toast with the same key is replaced instead of stacking; loading toasts use this. */
  key?: string;
  duration?: number;
}

let toasts: readonly Toast[] = [];
let counter = 0;
const timers = new Map<string, ReturnType<typeof setTimeout>>();
const listeners = new Set<() => void>();

function publish(next: readonly Toast[]) {
  toasts = next;
  listeners.forEach((listener) => listener());
}

/** Removes the toast shown under `key`, if any. */
export function removeToast(key: string): void {
  clearTimeout(timers.get(key));
  timers.delete(key);
  if (toasts.some((toast) => toast.key === key)) publish(toasts.filter((t) => t.key !== key));
}

/** Shows a toast (1 s unless told otherwise) and returns its key. */
export function showToast(kind: ToastKind, text: string, options: ToastOptions = {}): string {
  const key = options.key ?? `toast-${++counter}`;
  const duration = options.duration ?? (kind === 'loading' ? 0 : 1);
  clearTimeout(timers.get(key));
  timers.delete(key);
  const toast: Toast = { key, kind, text, duration };
  const index = toasts.findIndex((t) => t.key === key);
  publish(index < 0 ? [...toasts, toast] : toasts.map((t, i) => (i === index ? toast : t)));
  if (duration > 0)
    timers.set(
      key,
      setTimeout(() => removeToast(key), duration * 1000),
    );
  return key;
}

/** Shorthands by kind, the way views call them: `toast.success(text)`. */
export const toast = {
  success: (text: string, options?: ToastOptions) => showToast('success', text, options),
  error: (text: string, options?: ToastOptions) => showToast('error', text, options),
  info: (text: string, options?: ToastOptions) => showToast('info', text, options),
  warning: (text: string, options?: ToastOptions) => showToast('warning', text, options),
  loading: (text: string, options?: ToastOptions) => showToast('loading', text, options),
  remove: removeToast,
};

export function currentToasts(): readonly Toast[] {
  return toasts;
}

export function subscribeToasts(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
