export type ToastKind = 'success' | 'error' | 'info' | 'warning' | 'loading';

export interface ToastAction {
  label: string;
  onAction: () => void;
}

export interface Toast {
  key: string;
  kind: ToastKind;
  text: string;
  /** Seconds on screen; 0 keeps it until it is replaced or removed. */
  duration: number;
  action?: ToastAction;
}

export interface ToastOptions {
  /** A toast with the same key is replaced instead of stacking; loading toasts use this. */
  key?: string;
  /** Seconds; 1 for results, 3 with an action button, 0 (until replaced) for loading. */
  duration?: number;
  action?: ToastAction;
}

interface Timer {
  handle?: ReturnType<typeof setTimeout>;
  remaining: number;
  startedAt: number;
}

/** A stack of toasts with its own timers; the workspace and the shared package each have one. */
export function createToaster() {
  let toasts: readonly Toast[] = [];
  let counter = 0;
  let paused = false;
  const timers = new Map<string, Timer>();
  const listeners = new Set<() => void>();

  const publish = (next: readonly Toast[]) => {
    toasts = next;
    listeners.forEach((listener) => listener());
  };

  const stopTimer = (key: string) => {
    clearTimeout(timers.get(key)?.handle);
    timers.delete(key);
  };

  function remove(key: string): void {
    stopTimer(key);
    if (toasts.some((t) => t.key === key)) publish(toasts.filter((t) => t.key !== key));
  }

  function run(key: string, timer: Timer): void {
    timer.startedAt = Date.now();
    timer.handle = setTimeout(() => remove(key), timer.remaining);
  }

  function show(kind: ToastKind, text: string, options: ToastOptions = {}): string {
    const key = options.key ?? `toast-${++counter}`;
    const fallback = kind === 'loading' ? 0 : options.action ? 3 : 1;
    const duration = options.duration ?? fallback;
    stopTimer(key);
    const toast: Toast = { key, kind, text, duration, action: options.action };
    const index = toasts.findIndex((t) => t.key === key);
    publish(index < 0 ? [...toasts, toast] : toasts.map((t, i) => (i === index ? toast : t)));
    if (duration > 0) {
      const timer: Timer = { remaining: duration * 1000, startedAt: 0 };
      timers.set(key, timer);
      if (!paused) run(key, timer);
    }
    return key;
  }

  return {
    show,
    remove,
    success: (text: string, options?: ToastOptions) => show('success', text, options),
    error: (text: string, options?: ToastOptions) => show('error', text, options),
    info: (text: string, options?: ToastOptions) => show('info', text, options),
    warning: (text: string, options?: ToastOptions) => show('warning', text, options),
    loading: (text: string, options?: ToastOptions) => show('loading', text, options),
    /** Holds every toast on screen (while the pointer is over them). */
    pause(): void {
      if (paused) return;
      paused = true;
      for (const timer of timers.values()) {
        clearTimeout(timer.handle);
        timer.remaining -= Date.now() - timer.startedAt;
      }
    },
    resume(): void {
      if (!paused) return;
      paused = false;
      for (const [key, timer] of timers) run(key, timer);
    },
    current: (): readonly Toast[] => toasts,
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

export type Toaster = ReturnType<typeof createToaster>;

/** The workspace's toasts, at the top centre of the window. */
export const toast = createToaster();

/** The shared client package's own toaster (sign-in and reader components). */
export const packageToast = createToaster();

export const showToast = toast.show;
export const removeToast = toast.remove;
export const currentToasts = toast.current;
export const subscribeToasts = toast.subscribe;
