import { useEffect, useState } from 'react';
import { isSuccess, quickSearchBookmarks } from '../../client';
import type { Card } from '../../model/wire';

/** Typing pauses this long before the quick results are asked for. */
export const QUICK_SEARCH_DELAY_MS = 100;

/**
 * The search box's quick results for `keyword`: asked for after a short pause in typing; a newer
 * keyword cancels the request still waiting, and a late reply for an older keyword is dropped.
 * A failed search shows none.
 */
export function useQuickResults(keyword: string): Card[] {
  const [results, setResults] = useState<{ keyword: string; cards: Card[] }>({
    keyword: '',
    cards: [],
  });
  const wanted = keyword.trim();
  useEffect(() => {
    if (!wanted) return;
    let current = true;
    const timer = setTimeout(() => {
      quickSearchBookmarks(wanted).then(
        (reply) => {
          if (current)
            setResults({ keyword: wanted, cards: isSuccess(reply) ? (reply.data.data ?? []) : [] });
        },
        () => {
          if (current) setResults({ keyword: wanted, cards: [] });
        },
      );
    }, QUICK_SEARCH_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [wanted]);
  // The last answer stays until the next one arrives, so the panel does not jump while typing.
  return wanted ? results.cards : [];
}
