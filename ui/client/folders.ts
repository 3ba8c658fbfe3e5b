import type { Folder, IconRecord } from '../model/records';
import { jsonText, segment } from './fields';
import { apiClient } from './http/apiClient';

/**
 * The folders; the non-archived list starts with the inbox. `auth` "safe" hands a refusal back
 * without ending the session (the quick-save window asks without knowing whether one exists).
 */
export function getFolders(archived = false, auth?: 'safe') {
  return apiClient.get<Folder[]>('/v2/group/my', {
    params: { archiving: archived ? true : undefined },
    auth,
  });
}

/** Creates a folder, nested when a parent is given. */
export function createFolder(groupName: string, parentGroupId?: string) {
  return apiClient.post<Folder>('/group/new', { groupName, parentGroupId });
}

/** Renames, archives or restores a folder, or sets its icon (`coverType` -1 removes it). */
export function updateFolder(
  change: IconRecord & {
    groupId: string;
    groupName?: string;
    archiving?: boolean;
  },
) {
  // Only the named fields travel; a record's client-only icon preview is never sent.
  const { groupId, groupName, archiving, coverType, coverContent, coverAdaptive } = change;
  return apiClient.post('/group/update', {
    groupId,
    groupName,
    archiving,
    coverType,
    coverContent,
    coverAdaptive,
  });
}

/** Deletes a folder with its cards. */
export function deleteFolder(groupId: string) {
  return apiClient.post(`/group/delete/${segment(groupId)}`);
}

/** Deletes a folder and keeps its cards (they move out of it). */
export function deleteFolderKeepCards(groupId: string) {
  return apiClient.post(`/group/moveSearchEnginesOut/${segment(groupId)}`);
}

/** A folder's place: its parent (null at the top level), in the order of the list it is in. */
export interface FolderPlace {
  groupId: string;
  parentGroupId: string | null;
}

/**
 * Reorders or re-parents folders. `toGroups` lists every child of the destination parent in its
 * new order, the moved folder included; `fromGroups` the remaining children of the old parent,
 * only when the parent changed.
 */
export function moveFolders(toGroups: readonly FolderPlace[], fromGroups?: readonly FolderPlace[]) {
  const places = (list: readonly FolderPlace[]) =>
    list.map(({ groupId, parentGroupId }) => ({ groupId, parentGroupId }));
  return apiClient.post('/group/move/another', {
    toGroups: jsonText(places(toGroups)),
    fromGroups: jsonText(fromGroups && places(fromGroups)),
  });
}
