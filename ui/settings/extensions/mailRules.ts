/** The longest mail prefix kept; what is typed beyond it is dropped. */
export const PREFIX_LIMIT = 30;

/**
 * A typed mail prefix as it is kept: blanks removed, lower case (mail addresses are matched
 * without case, and the service stores them so), at most 30 characters.
 */
export const mailPrefix = (typed: string) =>
  typed.replace(/\s+/g, '').toLowerCase().slice(0, PREFIX_LIMIT);

/** Whether "Save" may send the prefix: something typed, and not what is stored. */
export const prefixSavable = (prefix: string, stored: string | undefined) =>
  prefix !== '' && prefix !== (stored ?? '');

/** The shown mail address: prefix, "@" and the mail domain. */
export const mailAddress = (prefix: string, domain: string) => `${prefix}@${domain}`;

/** "Add tag..." for none, the tag's path for one, the count for several. */
export function defaultTagsLabel(
  names: readonly string[],
  t: (key: string, values?: Record<string, unknown>) => string,
): string {
  if (names.length === 0) return t('tjbq添加标签');
  if (names.length === 1) return names[0]!;
  return t('gbq个标签', { count: names.length });
}
