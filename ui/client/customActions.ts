import type { IconRecord } from '../model/records';
import { translate } from '../presentation/i18n/translate';
import { toast } from '../presentation/toast/toast';
import { joined, segment } from './fields';
import { apiClient } from './http/apiClient';
import { codeOf, isSuccess } from './http/envelope';

/** A user-defined link run on a card from the reader (query "defineAPIList"). */
export interface CustomAction extends Partial<IconRecord> {
  id: string;
  name: string;
  url: string;
  [field: string]: unknown;
}

const message = (key: string) => translate('message', key);

export function getCustomActions() {
  return apiClient.get<CustomAction[]>('/userDefineAPI/list');
}

/** Creates an action; name and address are trimmed. */
export function createCustomAction(action: { name: string; url: string } & Partial<IconRecord>) {
  const { name, url, coverType, coverContent, coverAdaptive } = action;
  return apiClient.post('/userDefineAPI/new', {
    name: name.trim(),
    url: url.trim(),
    type: 1,
    coverType,
    coverContent,
    coverAdaptive,
  });
}

/** Changes an action: its id and only the fields that change. */
export function updateCustomAction(
  change: { id: string; name?: string; url?: string } & Partial<IconRecord>,
) {
  const { id, name, url, coverType, coverContent, coverAdaptive } = change;
  return apiClient.post('/userDefineAPI/update', {
    id,
    name: name?.trim(),
    url: url?.trim(),
    coverType,
    coverContent,
    coverAdaptive,
  });
}

export function deleteCustomAction(id: string) {
  return apiClient.post(`/userDefineAPI/delete/${segment(id)}`);
}

/** Saves a new order; false (after saying so) when it failed, so the caller keeps the old one. */
export async function sortCustomActions(ids: readonly string[]): Promise<boolean> {
  const sorted = await apiClient
    .post('/userDefineAPI/sort', { ids: joined(ids) })
    .then(isSuccess, () => false);
  if (!sorted) toast.error(message('zdydzpxsb自定义动作排序失败'));
  return sorted;
}

/**
 * The address to open for an action on a card, with the card's values filled in. An address
 * without "://" is refused here; one the service cannot fill (-3015) is reported.
 */
export async function runCustomAction(url: string, cardId: string): Promise<string | undefined> {
  if (!url.includes('://')) {
    toast.error(message('ugscwURL格式错误'));
    return undefined;
  }
  const reply = await apiClient.post<string>('/userDefineAPI/action/value', {
    url,
    userSearchEngineID: cardId,
  });
  if (codeOf(reply) === -3015) toast.error(message('usgscwURLScheme格式错误'));
  return isSuccess(reply) && typeof reply.data.data === 'string' ? reply.data.data : undefined;
}
