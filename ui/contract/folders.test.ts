import { beforeAll, describe, expect, it } from 'vitest';
import {
  createFolder,
  deleteFolder,
  deleteFolderKeepCards,
  getBookmark,
  getFolderBookmarks,
  getFolders,
  getRecycleBin,
  moveFolders,
  updateFolder,
  type FolderPlace,
} from '../client';
import { buildFolderTree, type Folder, type FolderTree } from '../model/records';
import { codeOfReply, dataOf, idsOf, saveCard, signInNewUser } from './library';

/** The folder tree as the navigation builds it from the list reply. */
async function folderTree(archived = false): Promise<FolderTree> {
  return buildFolderTree(await dataOf(getFolders(archived)), archived);
}

/** Ids of a folder's children (the top level for null), in the tree's order. */
function childrenOf(tree: FolderTree, parentGroupId: string | null): string[] {
  if (parentGroupId === null) return tree.roots.map((node) => node.groupId);
  return tree.byId.get(parentGroupId)?.childNodes ?? [];
}

const place = (folder: Folder, parentGroupId: string | null): FolderPlace => ({
  groupId: folder.groupId,
  parentGroupId,
});

describe('folders', () => {
  let inboxId: string;

  beforeAll(async () => {
    await signInNewUser('folders');
    const { inbox, roots } = await folderTree();
    expect(inbox).toMatchObject({ isInbox: true, parentGroupId: null });
    expect(roots).toEqual([]);
    inboxId = inbox!.groupId;
  });

  it('creates, nests, renames, archives and moves folders', async () => {
    const projects = await dataOf(createFolder('Projects'));
    expect(projects).toMatchObject({ groupName: 'Projects', parentGroupId: null });
    const drafts = await dataOf(createFolder('Drafts', projects.groupId));
    const notes = await dataOf(createFolder('Notes', projects.groupId));
    const deep = await dataOf(createFolder('Deep', drafts.groupId));
    expect(drafts.parentGroupId).toBe(projects.groupId);
    expect(deep.parentGroupId).toBe(drafts.groupId);
    expect(childrenOf(await folderTree(), projects.groupId)).toEqual([
      drafts.groupId,
      notes.groupId,
    ]);

    await dataOf(updateFolder({ groupId: drafts.groupId, groupName: 'Ideas' }));
    expect((await folderTree()).byId.get(drafts.groupId)?.groupName).toBe('Ideas');
    // Names are unique among siblings, whatever their case.
    expect(await codeOfReply(updateFolder({ groupId: notes.groupId, groupName: 'ideas' }))).toBe(
      -1012,
    );
    expect(await codeOfReply(createFolder('Projects'))).toBe(-1012);

    // Out to the top level, after Projects; Notes stays behind alone.
    await dataOf(
      moveFolders([place(projects, null), place(drafts, null)], [place(notes, projects.groupId)]),
    );
    let tree = await folderTree();
    expect(childrenOf(tree, null)).toEqual([projects.groupId, drafts.groupId]);
    expect(childrenOf(tree, projects.groupId)).toEqual([notes.groupId]);
    expect(childrenOf(tree, drafts.groupId)).toEqual([deep.groupId]);
    expect(tree.byId.get(deep.groupId)?.parentNodes).toEqual([drafts.groupId]);

    // A reorder among the same siblings.
    await dataOf(moveFolders([place(drafts, null), place(projects, null)]));
    expect(childrenOf(await folderTree(), null)).toEqual([drafts.groupId, projects.groupId]);

    await dataOf(updateFolder({ groupId: projects.groupId, archiving: true }));
    tree = await folderTree();
    expect(tree.byId.has(projects.groupId)).toBe(false);
    expect((await folderTree(true)).byId.get(projects.groupId)).toMatchObject({ archiving: true });
  });

  it('deletes a folder but keeps its cards, which go to the inbox', async () => {
    const keep = await dataOf(createFolder('Keep'));
    const child = await dataOf(createFolder('Child', keep.groupId));
    const card = await saveCard({ targetURL: 'https://example.com/k', groupId: keep.groupId });
    expect((await folderTree()).byId.get(keep.groupId)?.size).toBe(1);
    expect(idsOf(await dataOf(getFolderBookmarks(keep.groupId)))).toEqual([
      card.userSearchEngineID,
    ]);

    await dataOf(deleteFolderKeepCards(keep.groupId));

    const tree = await folderTree();
    expect(tree.byId.has(keep.groupId)).toBe(false);
    expect(tree.byId.get(child.groupId)?.parentGroupId).toBeNull();
    expect((await dataOf(getBookmark(card.userSearchEngineID))).groupId).toBe(inboxId);
  });

  it('deletes a folder with its subfolders and their cards, into the recycle bin', async () => {
    const drop = await dataOf(createFolder('Drop'));
    const child = await dataOf(createFolder('Inner', drop.groupId));
    const cards = [
      await saveCard({ targetURL: 'https://example.com/d1', groupId: drop.groupId }),
      await saveCard({ targetURL: 'https://example.com/d2', groupId: child.groupId }),
    ];

    await dataOf(deleteFolder(drop.groupId));

    const { byId } = await folderTree();
    expect(byId.has(drop.groupId) || byId.has(child.groupId)).toBe(false);
    for (const card of cards) {
      expect(await codeOfReply(getBookmark(card.userSearchEngineID))).toBe(404);
    }
    expect(idsOf(await dataOf(getRecycleBin())).sort()).toEqual(idsOf(cards).sort());
  });
});
