import { NAMESPACES, type Language, type Namespace } from './namespaces';
import { TABLE } from './texts';

const FALLBACK: Language = 'zh';
const PLURAL_SUFFIXES = ['zero', 'one', 'two', 'few', 'many', 'other'] as const;

type Values = Record<string, unknown>;

let language: Language = FALLBACK;
let rewrite: (text: string) => string = (text) => text;
const listeners = new Set<() => void>();

/** Sets the page's language; every later lookup and subscribed component follows it. */
export function setLanguage(next: Language, rewriteText?: (text: string) => string): void {
  language = next;
  rewrite = rewriteText ?? ((text) => text);
  listeners.forEach((listener) => listener());
}

export function getLanguage(): Language {
  return language;
}

/** Subscribes to language changes (for components); returns the unsubscribe function. */
export function subscribeLanguage(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function pluralKey(lang: Language, key: string, count: number): string[] {
  const category = new Intl.PluralRules(lang === 'zh' ? 'zh-CN' : 'en-GB').select(count);
  // "_zero" is looked for first so a text may say "none" where the language has no zero form.
  return count === 0 ? [`${key}_zero`, `${key}_${category}`] : [`${key}_${category}`];
}

function lookup(lang: Language, ns: Namespace, key: string, values?: Values): string | undefined {
  const texts = TABLE[lang][ns];
  if (!texts) return undefined;
  const count = values?.count;
  if (typeof count === 'number') {
    for (const candidate of pluralKey(lang, key, count)) {
      if (candidate in texts) return texts[candidate];
    }
  }
  if (key in texts) return texts[key];
  // A key that only exists with plural suffixes still counts as present in this namespace.
  for (const suffix of PLURAL_SUFFIXES) {
    if (`${key}_${suffix}` in texts) return texts[`${key}_other`] ?? texts[`${key}_${suffix}`];
  }
  return undefined;
}

function interpolate(text: string, values?: Values): string {
  if (!values) return text;
  return text.replace(/\{\{\s*([\w.]+)\s*\}\}/g, (whole, name: string) =>
    values[name] === undefined ? whole : String(values[name]),
  );
}

/**
 * The text for `key` in the first of `namespaces` that has it, in the page's language and then
 * in Chinese. With one namespace this is the text stored under "namespace$key". A key missing
 * everywhere shows its readable phrase (the key without its
 * pinyin-initials prefix), so the screen never shows an empty label.
 */
export function translate(
  namespaces: Namespace | readonly Namespace[],
  key: string,
  values?: Values,
): string {
  // "namespace$key" names its namespace itself, as the table's separator allows.
  const split = key.indexOf('$');
  const named = split > 0 ? key.slice(0, split) : '';
  if ((NAMESPACES as readonly string[]).includes(named)) {
    return translate(named as Namespace, key.slice(split + 1), values);
  }
  const list = typeof namespaces === 'string' ? [namespaces] : namespaces;
  const languages: Language[] = language === FALLBACK ? [FALLBACK] : [language, FALLBACK];
  for (const ns of list) {
    for (const lang of languages) {
      const text = lookup(lang, ns, key, values);
      if (text !== undefined) return rewrite(interpolate(text, values));
    }
  }
  return interpolate(key.replace(/^[a-z0-9]+(?=[\u3000-\u9fff\uff00-\uffef])/, ''), values);
}

/** Lookup through every namespace in table order. */
export const t = (key: string, values?: Values) => translate(NAMESPACES, key, values);
/** Lookup in "common". */
export const tc = (key: string, values?: Values) => translate('common', key, values);
/** Lookup in "message". */
export const tm = (key: string, values?: Values) => translate('message', key, values);
/** Lookup in one named namespace. */
export const tn = (ns: Namespace, key: string, values?: Values) => translate(ns, key, values);
/** Whether the page shows English. */
export const isEn = () => language === 'en';
