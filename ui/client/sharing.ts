import type { Card } from '../model/records';
import { apiClient } from './http/apiClient';

/** The shared page of a share name (query "sharePage"). */
export function getSharePage(name: string) {
  return apiClient.get<{ searchEngine?: Card; [field: string]: unknown }>('/share/page', {
    params: { name },
  });
}

/** What a share-reading link is for: a card or a mark. */
export type ShareTarget = { engineId: string } | { markId: string };

/** One of the two share forms of an item: its public address and what others may see. */
export interface UnishareForm {
  url?: string;
  name?: string;
  allowAccess?: boolean;
  showHighlight?: boolean;
  showNote?: boolean;
  [field: string]: unknown;
}

export const UnishareType = { Image: 1, Link: 2 } as const;
export type UnishareType = (typeof UnishareType)[keyof typeof UnishareType];

/** Both share forms of an item (query ["useUnishareLinkDetail"]). */
export function getUnishareLinkDetail(target: ShareTarget) {
  return apiClient.get<{ image?: UnishareForm | null; link?: UnishareForm | null }>(
    '/unishare/detail',
    { params: { ...target } },
  );
}

/**
 * Creates a share form (`created` true: highlights and notes start hidden) or changes it:
 * access always, highlights and notes only when given.
 */
export function operateUnishareLink(
  target: ShareTarget,
  change: {
    type: UnishareType;
    allowAccess: boolean;
    created?: boolean;
    showHighlight?: boolean;
    showNote?: boolean;
  },
) {
  return apiClient.post('/unishare/operate', {
    ...target,
    allowAccess: change.allowAccess,
    type: change.type,
    showHighlight: change.created ? false : change.showHighlight,
    showNote: change.created ? false : change.showNote,
  });
}

/** The preview of a share-reading page, by the page's own parameters. */
export function getUnishareLinkPreview(params: Record<string, string>) {
  return apiClient.get<Record<string, unknown>>('/unishare/preview', { params });
}

/** Saves a shared item into one's own library; the page handles the refusal codes. */
export function collectUnishare(name: string) {
  return apiClient.post<{ collection?: unknown; [field: string]: unknown }>('/unishare/collect', {
    name,
  });
}

/** One of the user's shares as the settings list shows it. */
export interface ListedShare extends UnishareForm {
  name: string;
  type: UnishareType;
  title: string;
  engineId: string;
  markId: string | null;
}

/** The user's shares, newest first. */
export function listUnishareLinks() {
  return apiClient.get<ListedShare[]>('/unishare/list');
}

/** Deletes a share for good: its address stops working and it leaves the list. */
export function deleteUnishareLink(name: string) {
  return apiClient.post('/unishare/delete', { name });
}
