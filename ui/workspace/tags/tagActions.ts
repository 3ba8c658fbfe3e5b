import { create } from 'zustand';
import {
  createTag,
  isSuccess,
  mergeTags,
  moveTags,
  removeTags,
  sortTag,
  UpdateTag,
} from '../../client';
import { readExpanded, readTagSortType, toggleExpanded, writeTagSortType } from '../../model/keys';
import { reloadTags } from '../../model/libraryData';
import { BookmarkList } from '../../model/listStores';
import { writeLocal } from '../../model/storage';
import type { TagSortRequest } from '../../model/tagTree';
import type { Tag as TagRecord } from '../../model/wire';

/* Tag changes: each sends its request and, when it worked, reads the tags again. */

const after = async (reply: Awaited<ReturnType<typeof UpdateTag>>) => {
  if (!isSuccess(reply)) return false;
  await reloadTags();
  // Cards show their tags by path: the list on screen follows renames, merges and moves.
  BookmarkList.getState().setForceReload(true);
  return true;
};

export const renameTag = async (id: string, name: string) => after(await UpdateTag(id, name));

/** Creates a tag (a path creates every missing level); the tags along the path, or undefined. */
export async function addTag(path: string, parentId?: string): Promise<TagRecord[] | undefined> {
  const reply = await createTag(path, parentId);
  if (!isSuccess(reply)) return undefined;
  await reloadTags();
  return reply.data.data ?? [];
}

export const deleteTags = async (ids: readonly string[]) => after(await removeTags(ids));

export const mergeTagsInto = async (target: string, ids: readonly string[]) =>
  after(await mergeTags(target, ids));

export const moveTagsUnder = async (ids: readonly string[], parent?: string) =>
  after(await moveTags(ids, parent));

export const sortTagTo = async (request: TagSortRequest) => after(await sortTag(request));

// ── The tag trees' shared view state ─────────────────────────────────────────

const EXPANDED = 'vantu_expanded_tags';

interface TagViewFields {
  tagSortType: 'rank' | 'name';
  expanded: string[] | null;
  tagBatchEnabled: boolean;
  selectedTags: string[];
}

/** Sort mode and expansion (persisted, shared by every tag tree); batch mode and selection. */
export const tagView = create<
  TagViewFields & {
    setSortType: (type: 'rank' | 'name') => void;
    /** Reads the expansion, every parent expanded the first time. */
    initExpanded: (parentIds: () => string[]) => void;
    toggle: (id: string, parentIds: () => string[]) => void;
    /** Shows a tag's children (a drop made it a parent). */
    expand: (id: string) => void;
    setBatch: (on: boolean, selected?: string[]) => void;
    setSelected: (selected: string[]) => void;
  }
>()((set) => ({
  tagSortType: readTagSortType(),
  expanded: null,
  tagBatchEnabled: false,
  selectedTags: [],
  setSortType: (tagSortType) => {
    writeTagSortType(tagSortType);
    set({ tagSortType });
  },
  initExpanded: (parentIds) => set({ expanded: readExpanded(EXPANDED, parentIds) }),
  toggle: (id, parentIds) => set({ expanded: toggleExpanded(EXPANDED, id, parentIds) }),
  expand: (id) => {
    const current = readExpanded(EXPANDED, () => []);
    if (current.includes(id)) return;
    const expanded = [...current, id];
    writeLocal(EXPANDED, JSON.stringify(expanded));
    set({ expanded });
  },
  setBatch: (tagBatchEnabled, selectedTags = []) => set({ tagBatchEnabled, selectedTags }),
  setSelected: (selectedTags) => set({ selectedTags }),
}));
