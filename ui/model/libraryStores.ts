import { create } from 'zustand';
import type { FolderNode } from './conversions';
import { readExpanded, toggleExpanded, type ExpandedKey } from './keys';
import { currentFolders } from './libraryData';
import { queryClient, queryKeys } from './queryCache';
import { parseJSON, writeLocal } from './storage';
import { changer } from './storeChange';
import type { Mark as MarkRecord } from './wire';

/* View state of the library's navigation; the folders, tags and counts it shows are queries. */

const parentsOf = (folders: readonly FolderNode[]) =>
  folders.filter((folder) => folder.childNodes.length > 0).map((folder) => folder.groupId);

/** Expanded keys as stored, before the tree was first shown. */
function storedExpanded(key: ExpandedKey): string[] {
  const stored = parseJSON(localStorage.getItem(key));
  return Array.isArray(stored) ? stored.filter((id) => typeof id === 'string') : [];
}

// ── Folder trees ─────────────────────────────────────────────────────────────

interface ExpandedFields {
  folderTreeExpandedKeys: string[];
}

const FOLDER_EXPANDED = 'vantu_tree_keys_expanded_folder';
const ARCHIVE_EXPANDED = 'vantu_tree_keys_expanded_folder_archive';

const libraryParents = () => parentsOf(currentFolders().folderList);

export const Folder = create<
  ExpandedFields & {
    toggleExpanded: (groupId: string) => Partial<ExpandedFields>;
    /** Adds folders to the expanded ones (a new subfolder's parent). */
    expand: (groupIds: readonly string[]) => Partial<ExpandedFields>;
  }
>()((set) => {
  const change = changer<ExpandedFields>(set);
  return {
    folderTreeExpandedKeys: storedExpanded(FOLDER_EXPANDED),
    toggleExpanded: (groupId) =>
      change({
        folderTreeExpandedKeys: toggleExpanded(FOLDER_EXPANDED, groupId, libraryParents),
      }),
    expand: (groupIds) => {
      const current = readExpanded(FOLDER_EXPANDED, libraryParents);
      const folderTreeExpandedKeys = [...new Set([...current, ...groupIds])];
      writeLocal(FOLDER_EXPANDED, JSON.stringify(folderTreeExpandedKeys));
      return change({ folderTreeExpandedKeys });
    },
  };
});

export const Archive = create<
  ExpandedFields & { toggleExpanded: (groupId: string) => Partial<ExpandedFields> }
>()((set) => {
  const change = changer<ExpandedFields>(set);
  return {
    folderTreeExpandedKeys: storedExpanded(ARCHIVE_EXPANDED),
    // The archived tree starts collapsed: it has no computed default.
    toggleExpanded: (groupId) =>
      change({ folderTreeExpandedKeys: toggleExpanded(ARCHIVE_EXPANDED, groupId, () => []) }),
  };
});

// The library tree starts with every parent expanded: once folders arrive, the stored choice (or
// that first default, stored then) is what the tree shows.
queryClient.getQueryCache().subscribe((event) => {
  if (event.type !== 'updated' || event.action.type !== 'success') return;
  if (event.query.queryKey[0] !== queryKeys.folders[0]) return;
  Folder.setState({ folderTreeExpandedKeys: readExpanded(FOLDER_EXPANDED, libraryParents) });
});

// ── Mark selection ───────────────────────────────────────────────────────────

interface MarkFields {
  batchMode: boolean;
  batchMarks: MarkRecord[];
  batchAll: boolean;
}

export const Mark = create<
  MarkFields & {
    setBatchMode: (on: boolean) => Partial<MarkFields>;
    setBatchMarks: (marks: MarkRecord[]) => Partial<MarkFields>;
    setBatchAll: (on: boolean) => Partial<MarkFields>;
  }
>()((set) => {
  const change = changer<MarkFields>(set);
  return {
    batchMode: false,
    batchMarks: [],
    batchAll: false,
    // Leaving selection mode drops the selection with it.
    setBatchMode: (batchMode) =>
      change(batchMode ? { batchMode } : { batchMode, batchMarks: [], batchAll: false }),
    setBatchMarks: (batchMarks) => change({ batchMarks }),
    setBatchAll: (batchAll) => change({ batchAll }),
  };
});
