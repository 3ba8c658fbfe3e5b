import { segment } from './fields';
import { apiClient } from './http/apiClient';

/** A site whose pages are always (`allow`) or never parsed as articles. */
export interface ArticleSite {
  id: string;
  url: string;
  [field: string]: unknown;
}

/** The always list (`allow` true, query "domainWhiteList") or the never list. */
export function getArticleSites(allow: boolean) {
  return apiClient.get<ArticleSite[]>('/articleSite/list', { params: { allow } });
}

/** A typed address as the service takes it: "https://" in front unless it is a web address. */
export function siteAddress(text: string): string {
  try {
    const { protocol } = new URL(text);
    if (protocol === 'http:' || protocol === 'https:') return text;
  } catch {
    // not an address as typed
  }
  return `https://${text}`;
}

/** Adds a whole domain (`type` 1) or one address (2) to a list. */
export function addArticleSite(site: { type: 1 | 2; url: string; allow: boolean }) {
  return apiClient.post('/articleSite/new', {
    type: site.type,
    url: siteAddress(site.url.trim()),
    allow: site.allow,
  });
}

export function deleteArticleSite(id: string) {
  return apiClient.post(`/articleSite/delete/${segment(id)}`);
}
