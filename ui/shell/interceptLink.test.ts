import { afterEach, describe, expect, it, vi } from 'vitest';
import { environment } from '../client';
import { interceptLink } from './interceptLink';

describe('interceptLink', () => {
  afterEach(() => {
    delete window.__VANTU_HOST__;
    vi.restoreAllMocks();
  });

  it.each([
    ['/signin?redirect_url=x', { navigated: '/signin?redirect_url=x' }],
    ['/signup', { navigated: '/signup' }],
    ['/help/import', { opened: `${environment.serviceOrigin}/help/import` }],
    ['https://example.com/a', { opened: 'https://example.com/a' }],
    ['mailto:help@example.com', { opened: 'mailto:help@example.com' }],
  ])('%s', async (link, expected) => {
    const assign = vi.fn();
    vi.spyOn(window, 'location', 'get').mockReturnValue({ ...window.location, assign });
    const opened: unknown[] = [];
    window.__VANTU_HOST__ = {
      call: async (_op, args) => void opened.push(args?.url),
      listen: () => () => {},
    };
    interceptLink(link);
    await Promise.resolve();
    expect({ navigated: assign.mock.calls[0]?.[0], opened: opened[0] }).toEqual({
      navigated: undefined,
      opened: undefined,
      ...expected,
    });
  });
});
