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
import type { Folder } from '../model/records';
import { codeOfReply, dataOf, idsOf, saveCard, signInNewUser } from './library';

/** The folder list, by id, as the navigation tree reads it. */
async function foldersById(archived = false): Promise<Map<string, Folder>> {
  const list = await dataOf(getFolders(archived));
  return new Map(list.map((folder) => [folder.groupId, folder]));
}

/** Ids of a parent's children in the order the list gives them (`index`). */
function childrenOf(folders: Map<string, Folder>, parentGroupId: string | null): string[] {
  return [...folders.values()]
    .filter((folder) => folder.parentGroupId === parentGroupId && !folder.isInbox)
    .sort((a, b) => a.index - b.index)
    .map((folder) => folder.groupId);
}

const place = (folder: Folder, parentGroupId: string | null): FolderPlace => ({
  groupId: folder.groupId,
  parentGroupId,
});

describe('folders', () => {
  let inboxId: string;

  beforeAll(async () => {
    await signInNewUser('folders');
    const [inbox] = await dataOf(getFolders());
    expect(inbox).toMatchObject({ isInbox: true, parentGroupId: null });
    inboxId = inbox.groupId;
  });

  it('creates, nests, renames, archives and moves folders', async () => {
    const projects = await dataOf(createFolder('Projects'));
    expect(projects).toMatchObject({ groupName: 'Projects', parentGroupId: null });
    const drafts = await dataOf(createFolder('Drafts', projects.groupId));
    const notes = await dataOf(createFolder('Notes', projects.groupId));
    const deep = await dataOf(createFolder('Deep', drafts.groupId));
    expect(drafts.parentGroupId).toBe(projects.groupId);
    expect(deep.parentGroupId).toBe(drafts.groupId);
    expect(childrenOf(await foldersById(), projects.groupId)).toEqual([
      drafts.groupId,
      notes.groupId,
    ]);

    await dataOf(updateFolder({ groupId: drafts.groupId, groupName: 'Ideas' }));
    expect((await foldersById()).get(drafts.groupId)?.groupName).toBe('Ideas');
    // Names are unique among siblings, whatever their case.
    expect(await codeOfReply(updateFolder({ groupId: notes.groupId, groupName: 'ideas' }))).toBe(
      -1012,
    );
    expect(await codeOfReply(createFolder('Projects'))).toBe(-1012);

    // Out to the top level, after Projects; Notes stays behind alone.
    await dataOf(
      moveFolders([place(projects, null), place(drafts, null)], [place(notes, projects.groupId)]),
    );
    let folders = await foldersById();
    expect(childrenOf(folders, null)).toEqual([projects.groupId, drafts.groupId]);
    expect(childrenOf(folders, projects.groupId)).toEqual([notes.groupId]);
    expect(childrenOf(folders, drafts.groupId)).toEqual([deep.groupId]);

    // A reorder among the same siblings.
    await dataOf(moveFolders([place(drafts, null), place(projects, null)]));
    expect(childrenOf(await foldersById(), null)).toEqual([drafts.groupId, projects.groupId]);

    await dataOf(updateFolder({ groupId: projects.groupId, archiving: true }));
    folders = await foldersById();
    expect(folders.has(projects.groupId)).toBe(false);
    expect((await foldersById(true)).get(projects.groupId)).toMatchObject({ archiving: true });
  });

  it('deletes a folder but keeps its cards, which go to the inbox', async () => {
    const keep = await dataOf(createFolder('Keep'));
    const child = await dataOf(createFolder('Child', keep.groupId));
    const card = await saveCard({ targetURL: 'https://example.com/k', groupId: keep.groupId });
    expect((await foldersById()).get(keep.groupId)?.size).toBe(1);
    expect(idsOf(await dataOf(getFolderBookmarks(keep.groupId)))).toEqual([
      card.userSearchEngineID,
    ]);

    await dataOf(deleteFolderKeepCards(keep.groupId));

    const folders = await foldersById();
    expect(folders.has(keep.groupId)).toBe(false);
    expect(folders.get(child.groupId)?.parentGroupId).toBeNull();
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

    const folders = await foldersById();
    expect(folders.has(drop.groupId) || folders.has(child.groupId)).toBe(false);
    for (const card of cards) {
      expect(await codeOfReply(getBookmark(card.userSearchEngineID))).toBe(404);
    }
    expect(idsOf(await dataOf(getRecycleBin())).sort()).toEqual(idsOf(cards).sort());
  });
});
