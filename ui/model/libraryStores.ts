import { create } from 'zustand';
import {
  ReadTags,
  getArchiveCount,
  getFolders,
  getLatestMarkedBookmarks,
  getLibraryCounts,
  getMarkCount,
  getSmartFolders,
  isSuccess,
} from '../client';
import { tn } from '../presentation/i18n/translate';
import { buildFolderTree, tagsByCount, type FolderNode } from './conversions';
import { readExpanded, toggleExpanded, type ExpandedKey } from './keys';
import { parseJSON, writeLocal } from './storage';
import { changer } from './storeChange';
import type {
  Card,
  Folder as FolderRecord,
  Mark as MarkRecord,
  SmartFolder as SmartFolderRecord,
  Tag as TagRecord,
} from './wire';

/** The tree's folders in pre-order, each with `childNodes` and `parentNodes`. */
function flattenTree(roots: readonly FolderNode[], byId: Map<string, FolderNode>): FolderNode[] {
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

const parentsOf = (folders: readonly FolderNode[]) =>
  folders.filter((folder) => folder.childNodes.length > 0).map((folder) => folder.groupId);

/** Expanded keys as stored, before the tree was first shown. */
function storedExpanded(key: ExpandedKey): string[] {
  const stored = parseJSON(localStorage.getItem(key));
  return Array.isArray(stored) ? stored.filter((id) => typeof id === 'string') : [];
}

// ── Navigation counts ────────────────────────────────────────────────────────

interface SaveFields {
  inboxCount: number;
  allCount: number;
  starredCount: number;
  recentCount: number;
  /** The inbox folder, shown as "Uncategorized". */
  inbox: FolderRecord | null;
  smartFolderList: SmartFolderRecord[];
}

export const Save = create<
  SaveFields & {
    getCountDetails: () => Promise<Partial<SaveFields>>;
    setInbox: (inbox: FolderRecord | null) => Partial<SaveFields>;
    changeStarredCount: (delta: 1 | -1) => Partial<SaveFields>;
    setSmartFolderList: (list: SmartFolderRecord[]) => Partial<SaveFields>;
  }
>()((set, get) => {
  const change = changer<SaveFields>(set);
  return {
    inboxCount: 0,
    allCount: 0,
    starredCount: 0,
    recentCount: 0,
    inbox: null,
    smartFolderList: [],
    getCountDetails: async () => {
      const reply = await getLibraryCounts();
      if (!isSuccess(reply) || !reply.data.data) return {};
      const { inboxSize, allSize, starSize, todaySize } = reply.data.data;
      return change({
        inboxCount: inboxSize,
        allCount: allSize,
        starredCount: starSize,
        recentCount: todaySize,
      });
    },
    setInbox: (inbox) => change({ inbox }),
    changeStarredCount: (delta) =>
      change({ starredCount: Math.max(0, get().starredCount + delta) }),
    setSmartFolderList: (smartFolderList) => change({ smartFolderList }),
  };
});

// ── Archive ──────────────────────────────────────────────────────────────────

interface ArchiveFields {
  allCount: number;
  folderList: FolderNode[];
  folderTreeExpandedKeys: string[];
}

const ARCHIVE_EXPANDED = 'vantu_tree_keys_expanded_folder_archive';

export const Archive = create<
  ArchiveFields & {
    getCountDetails: () => Promise<Partial<ArchiveFields>>;
    getFolderList: () => Promise<Partial<ArchiveFields>>;
    toggleExpanded: (groupId: string) => Partial<ArchiveFields>;
  }
>()((set, get) => {
  const change = changer<ArchiveFields>(set);
  return {
    allCount: 0,
    folderList: [],
    folderTreeExpandedKeys: storedExpanded(ARCHIVE_EXPANDED),
    getCountDetails: async () => {
      const reply = await getArchiveCount();
      return isSuccess(reply) ? change({ allCount: reply.data.data }) : {};
    },
    getFolderList: async () => {
      const reply = await getFolders(true);
      if (!isSuccess(reply)) return {};
      const { roots, byId } = buildFolderTree(reply.data.data ?? [], true);
      return change({ folderList: flattenTree(roots, byId) });
    },
    toggleExpanded: (groupId) =>
      change({
        folderTreeExpandedKeys: toggleExpanded(ARCHIVE_EXPANDED, groupId, () =>
          parentsOf(get().folderList),
        ),
      }),
  };
});

// ── Marks ────────────────────────────────────────────────────────────────────

interface MarkFields {
  allCount: number;
  /** Cards with the most recent marks, each with its `markCount`. */
  latestMarkList: Card[];
  batchMode: boolean;
  batchMarks: MarkRecord[];
  batchAll: boolean;
}

export const Mark = create<
  MarkFields & {
    getCountDetails: () => Promise<Partial<MarkFields>>;
    getLatestMarkList: () => Promise<Partial<MarkFields>>;
    setBatchMode: (on: boolean) => Partial<MarkFields>;
    setBatchMarks: (marks: MarkRecord[]) => Partial<MarkFields>;
    setBatchAll: (on: boolean) => Partial<MarkFields>;
  }
>()((set) => {
  const change = changer<MarkFields>(set);
  return {
    allCount: 0,
    latestMarkList: [],
    batchMode: false,
    batchMarks: [],
    batchAll: false,
    getCountDetails: async () => {
      const reply = await getMarkCount();
      return isSuccess(reply) ? change({ allCount: reply.data.data }) : {};
    },
    getLatestMarkList: async () => {
      const reply = await getLatestMarkedBookmarks();
      return isSuccess(reply) ? change({ latestMarkList: reply.data.data ?? [] }) : {};
    },
    // Leaving selection mode drops the selection with it.
    setBatchMode: (batchMode) =>
      change(batchMode ? { batchMode } : { batchMode, batchMarks: [], batchAll: false }),
    setBatchMarks: (batchMarks) => change({ batchMarks }),
    setBatchAll: (batchAll) => change({ batchAll }),
  };
});

// ── Folders, tags, smart folders ─────────────────────────────────────────────

interface FolderFields {
  folderList: FolderNode[];
  folderTreeExpandedKeys: string[];
}

const FOLDER_EXPANDED = 'vantu_tree_keys_expanded_folder';

export const Folder = create<
  FolderFields & {
    getFolderList: () => Promise<Partial<FolderFields>>;
    toggleExpanded: (groupId: string) => Partial<FolderFields>;
    /** Replaces the tree (optimistic moves, temporary folders). */
    setFolderList: (folderList: FolderNode[]) => Partial<FolderFields>;
    /** Adds folders to the expanded ones (a new subfolder's parent). */
    expand: (groupIds: readonly string[]) => Partial<FolderFields>;
  }
>()((set, get) => {
  const change = changer<FolderFields>(set);
  return {
    folderList: [],
    folderTreeExpandedKeys: storedExpanded(FOLDER_EXPANDED),
    /** Reads the folders: the first is the inbox, kept apart in `Save.inbox` as "Uncategorized". */
    getFolderList: async () => {
      const reply = await getFolders();
      if (!isSuccess(reply)) return {};
      const { inbox, roots, byId } = buildFolderTree(reply.data.data ?? []);
      Save.getState().setInbox(inbox ? { ...inbox, groupName: tn('card', 'wfl未分类') } : null);
      const folderList = flattenTree(roots, byId);
      return change({
        folderList,
        folderTreeExpandedKeys: readExpanded(FOLDER_EXPANDED, () => parentsOf(folderList)),
      });
    },
    toggleExpanded: (groupId) =>
      change({
        folderTreeExpandedKeys: toggleExpanded(FOLDER_EXPANDED, groupId, () =>
          parentsOf(get().folderList),
        ),
      }),
    setFolderList: (folderList) => change({ folderList }),
    expand: (groupIds) => {
      const current = readExpanded(FOLDER_EXPANDED, () => parentsOf(get().folderList));
      const folderTreeExpandedKeys = [...new Set([...current, ...groupIds])];
      writeLocal(FOLDER_EXPANDED, JSON.stringify(folderTreeExpandedKeys));
      return change({ folderTreeExpandedKeys });
    },
  };
});

interface TagFields {
  tagList: TagRecord[];
  unTaggedCount: number;
}

export const Tag = create<TagFields & { getTagList: () => Promise<Partial<TagFields>> }>()((
  set,
) => {
  const change = changer<TagFields>(set);
  return {
    tagList: [],
    unTaggedCount: 0,
    /** Reads the tags, most cards first. */
    getTagList: async () => {
      const reply = await ReadTags();
      if (!isSuccess(reply) || !reply.data.data) return {};
      const { tagList, hasNoTagEngineCount } = reply.data.data;
      return change({ tagList: tagsByCount(tagList ?? []), unTaggedCount: hasNoTagEngineCount });
    },
  };
});

interface SmartFolderFields {
  list: SmartFolderRecord[];
}

export const SmartFolder = create<
  SmartFolderFields & {
    fetchList: () => Promise<Partial<SmartFolderFields>>;
    updateList: (list: SmartFolderRecord[]) => Partial<SmartFolderFields>;
  }
>()((set) => {
  const change = changer<SmartFolderFields>(set);
  // The navigation reads the same list from `Save.smartFolderList`.
  const updateList = (list: SmartFolderRecord[]) => {
    Save.getState().setSmartFolderList(list);
    return change({ list });
  };
  return {
    list: [],
    fetchList: async () => {
      const reply = await getSmartFolders();
      return isSuccess(reply) ? updateList(reply.data.data ?? []) : {};
    },
    updateList,
  };
});
