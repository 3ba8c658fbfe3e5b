import type { LinkedName } from '../model/records';
import { jsonText } from './fields';
import { apiClient } from './http/apiClient';

/** Saving by e-mail: the personal address, its target folder and default tags. */
export interface MailSettings {
  open: boolean;
  mailBoxPrefix: string;
  group?: { groupId: string; groupName: string };
  tags?: { tagID: string; name: string }[];
  [field: string]: unknown;
}

/** The e-mail saving settings (query "mailSettings"). */
export function getMailSettings() {
  return apiClient.get<MailSettings>('/v2/user/mail/settings/info', {
    params: { tagDetail: true },
  });
}

/** One change to the e-mail saving settings: target folder, default tags, switch or address. */
export type MailSettingsChange =
  | { groupId: string }
  | { linkedTagNames: readonly LinkedName[] }
  | { open?: boolean; mailBoxPrefix?: string };

export function updateMailSettings(change: MailSettingsChange) {
  const fields =
    'linkedTagNames' in change ? { linkedTagNames: jsonText(change.linkedTagNames) } : change;
  return apiClient.post('/v2/user/mail/settings/operate', { tagDetail: true, ...fields });
}
