import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeService, type SentRequest } from '../../test/api';
import { QUICK_SEARCH_DELAY_MS, useQuickResults } from './useQuickResults';

const keywordOf = (request: SentRequest) => new URL(request.url).searchParams.get('keyword');
const cardsFor = (keyword: string) => [{ userSearchEngineID: keyword, title: keyword }];

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('quick results while typing', () => {
  it('ask once after a pause, cancel the waiting search and keep only the newest answer', async () => {
    vi.useFakeTimers();
    // "tid" is answered only after "tide" has been; the late answer must not win.
    let answerLate: () => void = () => undefined;
    const signals: AbortSignal[] = [];
    const fetch = vi.fn(
      (url: string, init: RequestInit = {}) =>
        new Promise<Response>((resolve) => {
          const keyword = new URL(url).searchParams.get('keyword') ?? '';
          signals.push(init.signal as AbortSignal);
          const reply = () =>
            resolve(
              new Response(JSON.stringify({ code: 200, message: '', data: cardsFor(keyword) })),
            );
          if (keyword === 'tid') answerLate = reply;
          else reply();
        }),
    );
    vi.stubGlobal('fetch', fetch);

    const { result, rerender } = renderHook(({ text }) => useQuickResults(text), {
      initialProps: { text: 't' },
    });
    rerender({ text: 'ti' });
    rerender({ text: 'tid' });
    await act(() => vi.advanceTimersByTimeAsync(QUICK_SEARCH_DELAY_MS));
    expect(fetch).toHaveBeenCalledTimes(1);

    rerender({ text: 'tide' });
    await act(() => vi.advanceTimersByTimeAsync(QUICK_SEARCH_DELAY_MS));
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(signals[0].aborted).toBe(true);
    expect(result.current.map((card) => card.title)).toEqual(['tide']);

    answerLate();
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(result.current.map((card) => card.title)).toEqual(['tide']);
  });

  it('show nothing for an empty box or a failed search', async () => {
    const sent = fakeService((request) =>
      keywordOf(request) === 'bad'
        ? { body: { code: -1, message: 'no', data: null } }
        : { body: { code: 200, message: '', data: cardsFor('ok') } },
    );
    const { result, rerender } = renderHook(({ text }) => useQuickResults(text), {
      initialProps: { text: '   ' },
    });
    await act(() => new Promise((resolve) => setTimeout(resolve, QUICK_SEARCH_DELAY_MS * 2)));
    expect(sent).toHaveLength(0);
    expect(result.current).toEqual([]);

    rerender({ text: 'bad' });
    await act(() => new Promise((resolve) => setTimeout(resolve, QUICK_SEARCH_DELAY_MS * 2)));
    expect(result.current).toEqual([]);
  });
});
