/** Namespaces of the localisation table, in lookup order: a key found earlier wins. */
export const NAMESPACES = [
  'common',
  'settings/assistant',
  'reader/assistant',
  'tag',
  'settings/integrations',
  'card',
  'settings/import-export',
  'inbox',
  'insight',
  'settings/extensions',
  'settings/account',
  'settings/statistics',
  'signup',
  'settings/theme',
  'signin',
  'settings',
  'password_reset',
  'settings/domain-list',
  'settings/share',
  'share',
  'settings/apps',
  'settings/about',
  'settings/delete',
  'error',
  'settings/notification',
  'highlights/all',
  'auth-success',
  'bind_error',
  'settings/dup-link-detect',
  'collection',
  'message',
  'settings/language',
  // The sign-in page's own texts.
  'auth',
] as const;

export type Namespace = (typeof NAMESPACES)[number];
export type Language = 'zh' | 'en';

/** One language side of the table: namespace → key → text. */
export type LocaleSide = Partial<Record<Namespace, Record<string, string>>>;
