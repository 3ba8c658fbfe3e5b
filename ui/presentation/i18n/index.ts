export { translate, t, tc, tm, tn, isEn, getLanguage, setLanguage } from './translate';
export { useTranslation } from './useTranslation';
export { chooseLanguage, applyLanguage, preferredLanguage, LANGUAGE_KEY } from './language';
export { NAMESPACES } from './namespaces';
export type { Namespace, Language } from './namespaces';
