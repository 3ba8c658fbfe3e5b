import { lazy, type ComponentType } from 'react';

type ViewModule = { default: ComponentType };

/** How long a view's code may take to arrive before the view stays blank. */
export const VIEW_LOAD_TIMEOUT_MS = 120_000;

const Blank = () => null;

/**
 * A view whose code loads on first use. A load that fails or takes too long leaves the view
 * blank for the rest of the session: React keeps the settled result, so nothing is retried.
 */
export function lazyView(load: () => Promise<ViewModule>, timeoutMs = VIEW_LOAD_TIMEOUT_MS) {
  return lazy(async (): Promise<ViewModule> => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const timeout = new Promise<never>((_, reject) => {
      timer = setTimeout(() => reject(new Error('view load timed out')), timeoutMs);
    });
    try {
      return await Promise.race([load(), timeout]);
    } catch (error) {
      console.error('a view failed to load', error);
      return { default: Blank };
    } finally {
      clearTimeout(timer);
    }
  });
}
