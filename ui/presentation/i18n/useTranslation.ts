import { useMemo } from 'react';
import { useTranslation as useI18next } from 'react-i18next';
import { NAMESPACES, type Language, type Namespace } from './namespaces';
import { i18n, tc, tm, tn, translate } from './translate';

type Values = Record<string, unknown>;

/**
 * Translation for components: `t` looks in the given namespaces (all, in table order, when none
 * are given); the component re-renders when the language changes.
 */
export function useTranslation(namespaces?: Namespace | readonly Namespace[]) {
  const list: readonly Namespace[] =
    namespaces === undefined
      ? NAMESPACES
      : typeof namespaces === 'string'
        ? [namespaces]
        : namespaces;
  // react-i18next re-renders this component on every language change.
  const language: Language = useI18next([...list], { i18n }).i18n.language === 'en' ? 'en' : 'zh';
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
