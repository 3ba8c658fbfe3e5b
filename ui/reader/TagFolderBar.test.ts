import { describe, expect, it } from 'vitest';
import type { Folder } from '../model/wire';
import { folderPath } from './TagFolderBar';

const folder = (groupId: string, groupName: string, parentGroupId: string | null) =>
  ({ groupId, groupName, parentGroupId }) as Folder;

describe('folder path', () => {
  const folders = [
    folder('in', 'Inbox', null),
    folder('a', 'Reading', null),
    folder('b', 'Books', 'a'),
    folder('c', 'Novels', 'b'),
    // A broken chain: its own parent.
    folder('x', 'Loop', 'x'),
  ];
  it.each([
    ['c', 'Reading/Books/Novels'],
    ['a', 'Reading'],
    ['x', 'Loop'],
    ['gone', undefined],
  ])('%s reads %j', (id, path) => {
    expect(folderPath(folders, id)).toBe(path);
  });
});
