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

/**
 * Chooses the language at start. The stored preferences are kept (or seeded from the browser),
 * but the build's region decides what is shown: English for "global", Chinese for "cn". Global
 * builds point texts that name the cn service domain at the global one.
 */
export function chooseLanguage(env: Environment = environment): Language {
  for (const key of ['language', 'lang']) {
    const stored = localStorage.getItem(key);
    if (stored !== 'zh' && stored !== 'en') localStorage.setItem(key, browserLanguage());
  }
  if (env.region === 'global') {
    applyLanguage('en', (text) => text.replace(env.cnDomain, env.globalDomain));
    return 'en';
  }
  applyLanguage('zh');
  return 'zh';
}
