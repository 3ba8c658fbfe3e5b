import { pathSegments, type Tag, type TagListReply } from '../model/records';
import { joined, segment } from './fields';
import { apiClient } from './http/apiClient';

/** Every tag, with the number of untagged cards. */
export function ReadTags() {
  return apiClient.get<TagListReply>('/v2/tag/list');
}

/** Recently used tags (tag picker). */
export function getRecentTags() {
  return apiClient.get<Tag[]>('/tag/use/recent');
}

/**
 * Creates a tag from a "/"-separated path (empty segments dropped, missing ancestors created),
 * inside `parentId` when given. The reply holds the tags of the path; the new one is the last.
 */
export function createTag(path: string, parentId?: string) {
  return apiClient.post<Tag[]>('/v2/tag/new', {
    linkedName: pathSegments(path).join('/'),
    parentId,
  });
}

/** Renames a tag. */
export function UpdateTag(id: string, name: string) {
  return apiClient.post('/tag/update', { id, name });
}

/** Deletes one tag. */
export function DeleteTag(tagId: string) {
  return apiClient.post(`/tag/delete/${segment(tagId)}`);
}

/** Deletes several tags. */
export function removeTags(ids: readonly string[]) {
  return apiClient.post('/tags/delete', { ids: joined(ids) });
}

/** Merges tags into `mergedTagId`, which remains. */
export function mergeTags(mergedTagId: string, mergeTagIds: readonly string[]) {
  return apiClient.post('/tag/merge', { mergedTagId, mergeTagIds: joined(mergeTagIds) });
}

/** Moves tags under `movedTagId`, or to the top level when it is omitted. */
export function moveTags(moveTagIds: readonly string[], movedTagId?: string) {
  return apiClient.post('/tag/move', { moveTagIds: joined(moveTagIds), movedTagId });
}

/**
 * Places a tag after `targetPriorBrotherId` (first when omitted) under `targetParentId` (the
 * top level when omitted). A drop on "untagged" sends `sourceTagId` alone.
 */
export function sortTag(move: {
  sourceTagId: string;
  targetParentId?: string;
  targetPriorBrotherId?: string;
}) {
  const { sourceTagId, targetParentId, targetPriorBrotherId } = move;
  return apiClient.post('/tag/sort', { sourceTagId, targetParentId, targetPriorBrotherId });
}
