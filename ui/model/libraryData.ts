import { useQuery } from '@tanstack/react-query';
import { tn } from '../presentation/i18n/translate';
import { buildFolderTree, tagsByCount, type FolderNode } from './conversions';
import { flattenFolders } from './folderTree';
import {
  archivedFoldersQuery,
  foldersQuery,
  libraryCountsQuery,
  smartFoldersQuery,
  tagsQuery,
} from './libraryQueries';
import { queryClient, queryKeys } from './queryCache';
import type { Folder, SmartFolder, Tag, TagListReply } from './wire';

/*
 * The library's folders, tags, smart folders and counts live in the query cache only. Views read
 * them through the hooks below; actions read them with the `current…` functions, change them
 * optimistically with the `set…` functions, and after a change invalidate the keys it touched:
 * only the queries on screen load again, the others when they are next shown.
 */

export interface LibraryFolders {
  /** The inbox folder, shown as "Uncategorized" and never given children. */
  inbox: Folder | null;
  /** The other folders in tree order, each with its children's and ancestors' ids. */
  folderList: FolderNode[];
}

const derivedFolders = new WeakMap<readonly Folder[], LibraryFolders>();

/** The tree of a folder list; derived once per list the cache holds. */
export function libraryFolders(list: readonly Folder[]): LibraryFolders {
  let folders = derivedFolders.get(list);
  if (!folders) {
    const { inbox } = buildFolderTree(list);
    folders = {
      inbox: inbox ? { ...inbox, groupName: tn('card', 'wfl未分类') } : null,
      folderList: flattenFolders(list.slice(1)),
    };
    derivedFolders.set(list, folders);
  }
  return folders;
}

const derivedArchived = new WeakMap<readonly Folder[], FolderNode[]>();

function archivedFolders(list: readonly Folder[]): FolderNode[] {
  let folders = derivedArchived.get(list);
  if (!folders) {
    folders = flattenFolders(list);
    derivedArchived.set(list, folders);
  }
  return folders;
}

export interface LibraryTags {
  /** Tags with the most cards first. */
  tagList: Tag[];
  unTaggedCount: number;
}

const derivedTags = new WeakMap<TagListReply, LibraryTags>();

function libraryTags(reply: TagListReply | null): LibraryTags {
  if (!reply) return { tagList: [], unTaggedCount: 0 };
  let tags = derivedTags.get(reply);
  if (!tags) {
    tags = { tagList: tagsByCount(reply.tagList ?? []), unTaggedCount: reply.hasNoTagEngineCount };
    derivedTags.set(reply, tags);
  }
  return tags;
}

const NO_FOLDERS: LibraryFolders = { inbox: null, folderList: [] };
const NO_SMART_FOLDERS: SmartFolder[] = [];
const NO_NODES: FolderNode[] = [];

// ── Hooks for views ──────────────────────────────────────────────────────────

export const useLibraryFolders = (): LibraryFolders =>
  useQuery({ ...foldersQuery(), select: libraryFolders }).data ?? NO_FOLDERS;

export const useArchivedFolders = (): FolderNode[] =>
  useQuery({ ...archivedFoldersQuery(), select: archivedFolders }).data ?? NO_NODES;

export const useLibraryTags = (): LibraryTags =>
  useQuery({ ...tagsQuery(), select: libraryTags }).data ?? libraryTags(null);

export const useSmartFolders = (): SmartFolder[] =>
  useQuery(smartFoldersQuery()).data ?? NO_SMART_FOLDERS;

// ── Reads and optimistic changes for actions ─────────────────────────────────

export function currentFolders(): LibraryFolders {
  const list = queryClient.getQueryData(foldersQuery().queryKey);
  return list ? libraryFolders(list) : NO_FOLDERS;
}

export function currentArchivedFolders(): FolderNode[] {
  const list = queryClient.getQueryData(archivedFoldersQuery().queryKey);
  return list ? archivedFolders(list) : NO_NODES;
}

export const currentInboxId = (): string | undefined => currentFolders().inbox?.groupId;

export const currentSmartFolders = (): SmartFolder[] =>
  queryClient.getQueryData(smartFoldersQuery().queryKey) ?? NO_SMART_FOLDERS;

/** Shows a changed folder tree at once (moves, renames, the folder being named). */
export function setFolderList(folderList: readonly FolderNode[]): void {
  queryClient.setQueryData(foldersQuery().queryKey, (list) => {
    const inbox = list?.[0];
    return inbox ? [inbox, ...folderList] : undefined;
  });
}

export function setSmartFolders(list: SmartFolder[]): void {
  queryClient.setQueryData(smartFoldersQuery().queryKey, list);
}

/** Moves the starred count by one at once; the count query corrects it on its next load. */
export function changeStarredCount(delta: 1 | -1): void {
  queryClient.setQueryData(libraryCountsQuery().queryKey, (counts) =>
    counts ? { ...counts, starSize: Math.max(0, counts.starSize + delta) } : counts,
  );
}

// ── Reloads after a change ───────────────────────────────────────────────────

const invalidate = (queryKey: readonly unknown[]) => queryClient.invalidateQueries({ queryKey });

export const reloadFolders = () => invalidate(queryKeys.folders);
export const reloadArchivedFolders = () => invalidate(queryKeys.archivedFolders);
export const reloadTags = () => invalidate(queryKeys.tags);
export const reloadSmartFolders = () => invalidate(queryKeys.smartFolders);
export const reloadLibraryCounts = () => invalidate(queryKeys.libraryCounts);
export const reloadArchiveTotal = () => invalidate(queryKeys.archiveTotal);

/** The highlights page's count and its latest marked cards. */
export const reloadMarkSummary = () =>
  Promise.all([invalidate(queryKeys.markCount), invalidate(queryKeys.latestMarked)]);

/** Everything above, after the library changed elsewhere. */
export const reloadLibraryData = () =>
  Promise.all([
    reloadFolders(),
    reloadArchivedFolders(),
    reloadTags(),
    reloadSmartFolders(),
    reloadLibraryCounts(),
    reloadArchiveTotal(),
    reloadMarkSummary(),
  ]);
