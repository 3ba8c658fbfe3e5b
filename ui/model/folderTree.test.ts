import { describe, expect, it } from 'vitest';
import {
  applyFolderMove,
  flattenFolders,
  folderMove,
  folderPathPrefix,
  previousFolder,
  searchFolders,
  visibleFolders,
  type FolderDrop,
} from './folderTree';
import type { Folder } from './wire';

/** A folder record: [id, parent, index]. */
const folder = (groupId: string, parent: string | null, index: number): Folder => ({
  groupId,
  groupName: groupId.toUpperCase(),
  parentGroupId: parent,
  index,
  archiving: false,
  size: 0,
});

// A           top level, in this order: A, D, E
// ├ B
// │ └ C
// D
// E
const tree = flattenFolders([
  folder('e', null, 3),
  folder('c', 'b', 0),
  folder('a', null, 1),
  folder('b', 'a', 0),
  folder('d', null, 2),
]);
const ids = (list: readonly { groupId: string }[]) => list.map((f) => f.groupId);

describe('folder tree', () => {
  it('is flattened in pre-order with ancestors nearest first', () => {
    expect(ids(tree)).toEqual(['a', 'b', 'c', 'd', 'e']);
    expect(tree[2].parentNodes).toEqual(['b', 'a']);
    expect(tree[0].childNodes).toEqual(['b']);
  });

  it('shows a folder only when all its ancestors are expanded', () => {
    expect(ids(visibleFolders(tree, []))).toEqual(['a', 'd', 'e']);
    expect(ids(visibleFolders(tree, ['b']))).toEqual(['a', 'd', 'e']);
    expect(ids(visibleFolders(tree, ['a', 'b']))).toEqual(['a', 'b', 'c', 'd', 'e']);
  });
});

describe('moving a folder by dragging', () => {
  const all = visibleFolders(tree, ['a', 'b']);
  const place = (groupId: string, parentGroupId: string | null) => ({ groupId, parentGroupId });
  // Rows while dragging: the dragged folder's subtree is collapsed.
  const rowsWithout = (dragged: string) => all.filter((row) => !row.parentNodes.includes(dragged));

  it.each<[string, string, FolderDrop, unknown]>([
    [
      'to the very top: first top-level folder, every other one after it',
      'd',
      { kind: 'between', destination: 0 },
      { toGroups: [place('d', null), place('a', null), place('e', null)] },
    ],
    [
      'between a folder and its first child: first child',
      'e',
      { kind: 'between', destination: 1 },
      {
        toGroups: [place('e', 'a'), place('b', 'a')],
        fromGroups: [place('a', null), place('d', null)],
      },
    ],
    [
      'after the end of a subtree: next sibling of the folder above',
      'e',
      { kind: 'between', destination: 3 },
      {
        toGroups: [place('c', 'b'), place('e', 'b')],
        fromGroups: [place('a', null), place('d', null)],
      },
    ],
    [
      'between two siblings: right after the one above',
      'a',
      { kind: 'between', destination: 1 },
      { toGroups: [place('d', null), place('a', null), place('e', null)] },
    ],
    [
      'at the very end: last child of the last row’s parent',
      'b',
      { kind: 'between', destination: 3 },
      {
        toGroups: [place('a', null), place('d', null), place('e', null), place('b', null)],
        fromGroups: [],
      },
    ],
    [
      'onto a folder: its last child, former siblings sent',
      'd',
      { kind: 'onto', targetId: 'b' },
      {
        toGroups: [place('c', 'b'), place('d', 'b')],
        fromGroups: [place('a', null), place('e', null)],
      },
    ],
  ])('%s', (_, dragged, drop, expected) => {
    expect(folderMove(tree, rowsWithout(dragged), dragged, drop)).toEqual(expected);
  });

  it.each<[string, string, FolderDrop, unknown]>([
    ['onto itself', 'a', { kind: 'onto', targetId: 'a' }, 'refused'],
    ['onto its own subfolder', 'a', { kind: 'onto', targetId: 'c' }, 'refused'],
    ['back to where it was', 'd', { kind: 'between', destination: 3 }, undefined],
    ['an unknown folder', 'x', { kind: 'onto', targetId: 'a' }, undefined],
  ])('does nothing when dropped %s', (_, dragged, drop, expected) => {
    expect(folderMove(tree, all, dragged, drop)).toBe(expected);
  });

  it('shows the moved tree at once with the new ancestors', () => {
    const move = folderMove(tree, all, 'd', { kind: 'onto', targetId: 'b' });
    if (!move || move === 'refused') throw new Error('no move');
    const moved = applyFolderMove(tree, move);
    expect(ids(moved)).toEqual(['a', 'b', 'c', 'd', 'e']);
    expect(moved.find((f) => f.groupId === 'd')?.parentNodes).toEqual(['b', 'a']);
  });
});

describe('after removing the open folder', () => {
  it.each([
    ['a later sibling goes to the earlier sibling', 'e', 'd'],
    ['a first child goes to its parent', 'c', 'b'],
    ['the first top-level folder goes to the second', 'a', 'd'],
  ])('%s', (_, removed, next) => {
    expect(previousFolder(tree, removed)).toBe(next);
  });

  it('has nowhere to go when the only folder goes', () => {
    expect(previousFolder(flattenFolders([folder('only', null, 0)]), 'only')).toBeNull();
  });
});

describe('the folder picker', () => {
  const deep = flattenFolders([
    folder('p1', null, 0),
    folder('p2', 'p1', 0),
    folder('p3', 'p2', 0),
    folder('p4', 'p3', 0),
  ]);

  it.each([
    ['p2', 'P1/'],
    ['p3', 'P1/P2/'],
    ['p4', 'P1/.../P3/'],
  ])('shows the path before %s as %s', (id, prefix) => {
    const found = deep.find((f) => f.groupId === id);
    if (!found) throw new Error(id);
    expect(folderPathPrefix(deep, found)).toBe(prefix);
  });

  it.each([
    ['  b ', ['b'], false],
    ['new name', [], true],
    ['', [], false],
  ])('search %j finds %j, create offered: %s', (text, found, create) => {
    const { results, offerCreate } = searchFolders(tree, text);
    expect(ids(results)).toEqual(found);
    expect(offerCreate).toBe(create);
  });
});
