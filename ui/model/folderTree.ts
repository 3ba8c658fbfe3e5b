import type { FolderPlace } from '../client/folders';
import { buildFolderTree, type FolderNode } from './conversions';
import type { Folder } from './wire';

/* Rules of the folder tree: visible rows, moves by dragging, what follows a removal. */

const parentOf = (folder: Pick<Folder, 'parentGroupId'>) => folder.parentGroupId || null;

/** A temporary folder is one being created; its id starts with "new". */
export const isTemporaryFolder = (groupId: string) => groupId.startsWith('new');

/** The tree's folders in pre-order, each with `childNodes` and `parentNodes`. */
export function flattenFolders(list: readonly Folder[]): FolderNode[] {
  const { roots, byId } = buildFolderTree(list, true);
  const out: FolderNode[] = [];
  const visit = (node: FolderNode) => {
    out.push(node);
    node.childNodes.forEach((id) => {
      const child = byId.get(id);
      if (child) visit(child);
    });
  };
  roots.forEach(visit);
  return out;
}

/** The rows shown: top-level folders and those whose ancestors are all expanded. */
export function visibleFolders(
  folders: readonly FolderNode[],
  expanded: readonly string[],
): FolderNode[] {
  const open = new Set(expanded);
  return folders.filter((folder) => folder.parentNodes.every((id) => open.has(id)));
}

/** The direct children of a parent (null: the top level), in tree order. */
export function childrenOf(folders: readonly FolderNode[], parentId: string | null): FolderNode[] {
  return folders.filter((folder) => parentOf(folder) === parentId);
}

/** Whether `id` is `ancestorId` or lies below it. */
export function isWithin(folders: readonly FolderNode[], id: string, ancestorId: string): boolean {
  if (id === ancestorId) return true;
  return folders.find((folder) => folder.groupId === id)?.parentNodes.includes(ancestorId) ?? false;
}

/** Where a dragged folder lands: onto a row (as its last child) or at an index of the new order. */
export type FolderDrop =
  { kind: 'onto'; targetId: string } | { kind: 'between'; destination: number };

export interface FolderMove {
  toGroups: FolderPlace[];
  fromGroups?: FolderPlace[];
}

const places = (ids: readonly string[], parentGroupId: string | null): FolderPlace[] =>
  ids.map((groupId) => ({ groupId, parentGroupId }));

const withInserted = (ids: readonly string[], id: string, after: string | null) => {
  const rest = ids.filter((other) => other !== id);
  const at = after === null ? 0 : rest.indexOf(after) + 1;
  return [...rest.slice(0, at), id, ...rest.slice(at)];
};

/**
 * What a drop sends. `rows` are the visible rows while dragging (the dragged folder collapsed).
 * Undefined: nothing to do. "refused": the folder would land inside itself.
 */
export function folderMove(
  folders: readonly FolderNode[],
  rows: readonly FolderNode[],
  draggedId: string,
  drop: FolderDrop,
): FolderMove | 'refused' | undefined {
  const dragged = folders.find((folder) => folder.groupId === draggedId);
  if (!dragged) return undefined;
  const ids = (parentId: string | null) => childrenOf(folders, parentId).map((f) => f.groupId);
  let parent: string | null;
  let order: string[];
  if (drop.kind === 'onto') {
    parent = drop.targetId;
    order = [...ids(parent).filter((id) => id !== draggedId), draggedId];
  } else {
    const source = rows.findIndex((row) => row.groupId === draggedId);
    if (source === drop.destination) return undefined;
    const others = rows.filter((row) => row.groupId !== draggedId);
    const above = others[drop.destination - 1];
    const below = others[drop.destination];
    if (!above) {
      parent = null;
      order = withInserted(ids(null), draggedId, null);
    } else if (!below) {
      parent = parentOf(above);
      order = [...ids(parent).filter((id) => id !== draggedId), draggedId];
    } else if (parentOf(above) === parentOf(below)) {
      parent = parentOf(above);
      order = withInserted(ids(parent), draggedId, above.groupId);
    } else if (above.parentNodes.length < below.parentNodes.length) {
      parent = above.groupId;
      order = withInserted(ids(parent), draggedId, null);
    } else {
      parent = parentOf(above);
      order = withInserted(ids(parent), draggedId, above.groupId);
    }
  }
  // A folder never goes inside itself or below one of its own subfolders.
  if (parent !== null && isWithin(folders, parent, draggedId)) return 'refused';
  const toGroups = places(order, parent);
  const oldParent = parentOf(dragged);
  if (oldParent === parent) return { toGroups };
  const remaining = ids(oldParent).filter((id) => id !== draggedId);
  return { toGroups, fromGroups: places(remaining, oldParent) };
}

/** The tree after a move, shown before the service answers. */
export function applyFolderMove(folders: readonly FolderNode[], move: FolderMove): FolderNode[] {
  const placed = new Map<string, { parentGroupId: string | null; index: number }>();
  [move.fromGroups ?? [], move.toGroups].forEach((list) =>
    list.forEach((place, index) => placed.set(place.groupId, { ...place, index })),
  );
  return flattenFolders(folders.map((folder) => ({ ...folder, ...placed.get(folder.groupId) })));
}

/**
 * Where the view goes when the open folder is removed: the nearest earlier folder that is a
 * sibling or the parent, else the second top-level folder, else none.
 */
export function previousFolder(folders: readonly FolderNode[], removedId: string): string | null {
  const at = folders.findIndex((folder) => folder.groupId === removedId);
  if (at < 0) return null;
  const removed = folders[at];
  for (let i = at - 1; i >= 0; i -= 1) {
    const folder = folders[i];
    if (parentOf(folder) === parentOf(removed) || folder.groupId === parentOf(removed)) {
      return folder.groupId;
    }
  }
  return childrenOf(folders, null)[1]?.groupId ?? null;
}

/** The folder's ancestors from the top down, then the folder itself. */
export function folderTrail(folders: readonly FolderNode[], id: string): FolderNode[] {
  const folder = folders.find((item) => item.groupId === id);
  if (!folder) return [];
  const byId = new Map(folders.map((item) => [item.groupId, item]));
  const ancestors = [...folder.parentNodes].reverse().map((parentId) => byId.get(parentId));
  return [...ancestors.filter((item): item is FolderNode => item !== undefined), folder];
}

/** The path shown before a search result's name: "A/B/", or "A/.../C/" when deeper. */
export function folderPathPrefix(folders: readonly FolderNode[], folder: FolderNode): string {
  const names = folderTrail(folders, folder.groupId)
    .slice(0, -1)
    .map((item) => item.groupName);
  if (names.length >= 3) return `${names[0]}/.../${names[names.length - 1]}/`;
  return names.map((name) => `${name}/`).join('');
}

export interface FolderSearch {
  results: FolderNode[];
  /** No folder is named like the text: the picker offers to create it. */
  offerCreate: boolean;
}

/** The picker's search: folders whose name contains the trimmed text, ignoring case. */
export function searchFolders(folders: readonly FolderNode[], text: string): FolderSearch {
  const query = text.trim().toLowerCase();
  if (query === '') return { results: [], offerCreate: false };
  const results = folders.filter((folder) => folder.groupName.toLowerCase().includes(query));
  // The service keeps folder names unique regardless of case, so the create entry does too.
  const offerCreate = !folders.some((folder) => folder.groupName.toLowerCase() === query);
  return { results, offerCreate };
}
