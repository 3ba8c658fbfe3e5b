import dayjs from 'dayjs';
import 'dayjs/locale/en-gb';
import 'dayjs/locale/zh-cn';
import { environment, type Environment } from '../../client/environment';
import type { Language } from './namespaces';
import { setLanguage } from './translate';

function browserLanguage(): string {
  return (navigator.languages?.[0] ?? navigator.language ?? 'zh').slice(0, 2);
}

/** Sets the page language, the date library's locale and the document's `lang`. */
export function applyLanguage(language: Language, rewrite?: (text: string) => string): void {
  setLanguage(language, rewrite);
  dayjs.locale(language === 'en' ? 'en-gb' : 'zh-cn');
  document.documentElement.lang = language === 'en' ? 'en' : 'zh-CN';
}

/** The user's run-time language choice, "zh" or "en"; absent means the region's language. */
export const LANGUAGE_KEY = 'vantu_language';

/** The language the page shows: the stored choice, else the build region's language. */
export function preferredLanguage(env: Environment = environment): Language {
  const chosen = localStorage.getItem(LANGUAGE_KEY);
  if (chosen === 'zh' || chosen === 'en') return chosen;
  return env.region === 'global' ? 'en' : 'zh';
}

/**
 * Chooses the language at start, before the first render, so one build shows either language.
 * The older "language" and "lang" preferences are kept (or seeded from the browser) for the
 * pages that read them. Global builds point texts that name the cn service domain at the global
 * one.
 */
export function chooseLanguage(env: Environment = environment): Language {
  for (const key of ['language', 'lang']) {
    const stored = localStorage.getItem(key);
    if (stored !== 'zh' && stored !== 'en') localStorage.setItem(key, browserLanguage());
  }
  const language = preferredLanguage(env);
  const rewrite =
    env.region === 'global'
      ? (text: string) => text.replace(env.cnDomain, env.globalDomain)
      : undefined;
  applyLanguage(language, rewrite);
  return language;
}
