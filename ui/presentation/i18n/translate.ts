import i18next, { type PostProcessorModule, type TOptions } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { NAMESPACES, type Language, type Namespace } from './namespaces';
import { TABLE } from './texts';

const FALLBACK: Language = 'zh';

type Values = Record<string, unknown>;

let rewrite: (text: string) => string = (text) => text;

// Global builds rewrite the service domain in every text; the rule is set with the language.
const regionDomain: PostProcessorModule = {
  type: 'postProcessor',
  name: 'regionDomain',
  process: (value: string) => rewrite(value),
};

/** The page's i18next instance. The whole table is bundled, so it is ready synchronously. */
export const i18n = i18next.createInstance();
void i18n
  .use(regionDomain)
  .use(initReactI18next)
  .init({
    resources: TABLE,
    lng: FALLBACK,
    fallbackLng: FALLBACK,
    ns: [...NAMESPACES],
    defaultNS: 'common',
    nsSeparator: '$',
    keySeparator: false,
    // Texts are rendered by React or as plain text, never as HTML.
    interpolation: { escapeValue: false },
    postProcess: ['regionDomain'],
    initAsync: false,
    react: { useSuspense: false },
  });

/** Sets the page's language; every later lookup and subscribed component follows it. */
export function setLanguage(next: Language, rewriteText?: (text: string) => string): void {
  rewrite = rewriteText ?? ((text) => text);
  void i18n.changeLanguage(next);
}

export function getLanguage(): Language {
  return i18n.language === 'en' ? 'en' : 'zh';
}

// The readable phrase of a key: without its "namespace$" and pinyin-initials prefix.
function phraseOf(key: string): string {
  return key.slice(key.indexOf('$') + 1).replace(/^[a-z0-9]+(?=[\u3000-\u9fff\uff00-\uffef])/, '');
}

/**
 * The text for `key` in the first of `namespaces` that has it (directly or with a plural
 * suffix), in the page's language and then in Chinese. "namespace$key" names its namespace
 * itself. A key missing everywhere shows its readable phrase, so no label is ever empty.
 */
export function translate(
  namespaces: Namespace | readonly Namespace[],
  key: string,
  values?: Values,
): string {
  // Values go through `replace` so a placeholder can never be read as an i18next option.
  const options: TOptions = {
    ns: typeof namespaces === 'string' ? namespaces : [...namespaces],
    replace: values,
    count: typeof values?.count === 'number' ? values.count : undefined,
    defaultValue: phraseOf(key),
  };
  return i18n.t(key, options) as string;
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
export const isEn = () => getLanguage() === 'en';
