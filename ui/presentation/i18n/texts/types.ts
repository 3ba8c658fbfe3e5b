/** Texts of one namespace: key → [Chinese, English]. */
export type Texts = Record<string, readonly [zh: string, en: string]>;
