import { translate } from '../presentation/i18n/translate';
import { toast } from '../presentation/toast/toast';
import { joined } from './fields';
import { apiClient } from './http/apiClient';
import { isSuccess } from './http/envelope';

/** The Notion authorisation address. */
export function getNotionAuth() {
  return apiClient.get<{ url?: string }>('/notion/auth');
}

/** The authorisation address to open, or nothing (after saying so) when the service gave none. */
export async function notionAuthURL(): Promise<string | undefined> {
  const reply = await getNotionAuth();
  const url = isSuccess(reply) ? reply.data.data?.url : undefined;
  if (!url) toast.error(translate('settings/integrations', 'hqnsqdzsb获取Notion授权地址失败'));
  return url || undefined;
}

/** Notion sync state (query ["useNotionSyncInfo"]); no data when Notion is not connected. */
export function getNotionSyncInfo() {
  return apiClient.get<Record<string, unknown> | null>('/notionSync/info');
}

/** The databases of the connected workspace (query ["useNotionSyncDatabase"]). */
export function getNotionDatabases() {
  return apiClient.get<{ id: string; name: string }[]>('/notionSync/database');
}

/** Which cards sync: everything, or the chosen folder ids, where "star" stands for starred cards. */
export type NotionSelection = { syncAll: true } | { syncAll: false; folderIds: readonly string[] };

function selectionFields(selection: NotionSelection) {
  if (selection.syncAll) return { syncAll: true };
  return {
    starTarget: selection.folderIds.includes('star'),
    groupIds: joined(selection.folderIds.filter((id) => id !== 'star')),
    syncAll: false,
  };
}

export interface NotionDatabaseChoice {
  databaseId: string;
  databaseName: string;
  /** True when binding after a reset. */
  reset: boolean;
}

// Only the named fields travel, whatever else the caller's record holds.
const databaseFields = ({ databaseId, databaseName, reset }: NotionDatabaseChoice) => ({
  databaseId,
  databaseName,
  reset,
});

/** Binds the card database and starts syncing the selection. */
export function bindNotionCollections(choice: NotionDatabaseChoice, selection: NotionSelection) {
  return apiClient.post('/notionSync/collection/database/bindAndSync', {
    ...databaseFields(choice),
    ...selectionFields(selection),
  });
}

/** Changes what syncs while the card database is bound. */
export function updateNotionCollectionSettings(selection: NotionSelection) {
  return apiClient.post('/notionSync/collection/settings', selectionFields(selection));
}

/** Binds the annotation database. */
export function bindNotionAnnotations(choice: NotionDatabaseChoice) {
  return apiClient.post('/notionSync/annotation/database/bindAndSync', databaseFields(choice));
}

/** Disconnects Notion. */
export const cancelNotionSync = () => apiClient.post('/notionSync/cancel');
