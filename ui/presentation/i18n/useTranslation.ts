import { useMemo, useSyncExternalStore } from 'react';
import { NAMESPACES, type Namespace } from './namespaces';
import { getLanguage, subscribeLanguage, tc, tm, tn, translate } from './translate';

type Values = Record<string, unknown>;

/**
 * Translation for components: `t` looks in the given namespaces (all, in table order, when none
 * are given); the component re-renders when the language changes.
 */
export function useTranslation(namespaces?: Namespace | readonly Namespace[]) {
  const language = useSyncExternalStore(subscribeLanguage, getLanguage);
  const list: readonly Namespace[] =
    namespaces === undefined
      ? NAMESPACES
      : typeof namespaces === 'string'
        ? [namespaces]
        : namespaces;
  const listKey = list.join('|');
  return useMemo(
    () => ({
      t: (key: string, values?: Values) => translate(list, key, values),
      tc,
      tm,
      tn,
      isEn: language === 'en',
      language,
    }),
    // The list is compared by content so callers may pass a fresh array each render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [language, listKey],
  );
}
