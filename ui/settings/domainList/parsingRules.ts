import type { ArticleSite } from '../../client';
import type { DomainInfo } from '../../model/keys';
import { isWebUrl } from '../../workspace/add/addRules';

/** A rule's reach: every address on a domain, or one exact address. */
export const RuleType = { Domain: 1, URL: 2 } as const;
export type RuleType = (typeof RuleType)[keyof typeof RuleType];

export type RuleList = 'black' | 'white';

/**
 * The address a typed rule stands for: the text when it is a web address, else the text with
 * "https://" in front when that is one; undefined when neither is.
 */
export function ruleAddress(text: string): string | undefined {
  const typed = text.trim();
  if (typed === '' || /^mailto:/i.test(typed)) return undefined;
  if (isWebUrl(typed)) return typed.startsWith('//') ? `https:${typed}` : typed;
  const prefixed = `https://${typed}`;
  return isWebUrl(prefixed) ? prefixed : undefined;
}

const hostOf = (url: string) => {
  try {
    return new URL(url).hostname.toLowerCase();
  } catch {
    return url.toLowerCase();
  }
};

const withoutTrailingSlash = (url: string) => url.replace(/\/+$/, '');

/** Whether the list already holds the same rule: the same host for domains, the same address. */
export function isListed(entries: readonly ArticleSite[], url: string, type: RuleType): boolean {
  return entries.some((entry) => {
    if (Number(entry.type) !== type) return false;
    return type === RuleType.Domain
      ? hostOf(entry.url) === hostOf(url)
      : withoutTrailingSlash(entry.url) === withoutTrailingSlash(url);
  });
}

/** What a card's "Manage Parsing Rules" opens: the list's tab and its address as a full URL. */
export function prefillFromHandOver(info: DomainInfo): { list: RuleList; url: string } {
  let url = info.url;
  try {
    url = decodeURIComponent(info.url);
  } catch {
    // Not encoded after all: the address is shown as it came.
  }
  return { list: info.type, url };
}
