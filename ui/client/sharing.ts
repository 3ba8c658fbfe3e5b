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

/** One of the two share forms of an item: its address and whether others may open it. */
export interface UnishareForm {
  url?: string;
  allowAccess?: boolean;
  [field: string]: unknown;
}

export const UnishareType = { Image: 1, Link: 2 } as const;
export type UnishareType = (typeof UnishareType)[keyof typeof UnishareType];

/** Both share forms of an item (query ["useUnishareLinkDetail"]). */
export function getUnishareLinkDetail(target: ShareTarget) {
  return apiClient.get<{ image?: UnishareForm; link?: UnishareForm }>('/unishare/detail', {
    params: { ...target },
  });
}

/**
 * Creates a share form (`created` true: highlights and notes start hidden) or switches its
 * access on or off.
 */
export function operateUnishareLink(
  target: ShareTarget,
  change: { type: UnishareType; allowAccess: boolean; created?: boolean },
) {
  return apiClient.post('/unishare/operate', {
    ...target,
    allowAccess: change.allowAccess,
    type: change.type,
    showHighlight: change.created ? false : undefined,
    showNote: change.created ? false : undefined,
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
