import { describe, expect, it } from 'vitest';
import type { BookmarkForm } from '../../model/bookmarkStore';
import { flattenFolders } from '../../model/folderTree';
import type { Card, Folder } from '../../model/wire';
import { folderLabel, lacksTitle, openedFromArchive, savedValues } from './editForm';

const folder = (groupId: string, groupName: string, parentGroupId: string | null = null) =>
  ({ groupId, groupName, parentGroupId, size: 0 }) as unknown as Folder;

// Travel / Europe / Italy / Rome / Food: five levels.
const folders = flattenFolders([
  folder('t', 'Travel'),
  folder('e', 'Europe', 't'),
  folder('i', 'Italy', 'e'),
  folder('r', 'Rome', 'i'),
  folder('f', 'Food', 'r'),
]);

describe('the folder line', () => {
  it.each([
    ['no folder', '', { kind: 'none' }],
    ['a folder we do not know (the inbox)', 'inbox', { kind: 'unknown' }],
    ['a top folder', 't', { kind: 'path', text: 'Travel' }],
    ['three levels in full', 'i', { kind: 'path', text: 'Travel/Europe/Italy' }],
    ['four levels shortened', 'r', { kind: 'path', text: 'Travel/.../Italy/Rome' }],
    ['five levels shortened', 'f', { kind: 'path', text: 'Travel/.../Rome/Food' }],
  ])('%s', (_, id, label) => {
    expect(folderLabel(folders, id)).toEqual(label);
  });
});

const form = (patch: Partial<BookmarkForm>): BookmarkForm => ({
  step: 2,
  type: 0,
  bookmark: { userSearchEngineID: 'c1' } as Card,
  title: '  A title  ',
  description: ' about it ',
  targetURL: 'https://example.org',
  folderId: 'g1',
  tags: [],
  starTarget: true,
  needUpdate: true,
  ...patch,
});

describe('saving the edit form', () => {
  it('sends trimmed title and description for a link, trimmed text for a memo', () => {
    expect(savedValues(form({ cover: { key: 'covers/a', src: 'https://img/a.jpg' } }))).toEqual({
      title: 'A title',
      description: 'about it',
      starTarget: true,
      groupId: 'g1',
      cover: 'covers/a',
      coverOriginal: 'https://img/a.jpg',
    });
    expect(savedValues(form({ type: 2, content: '  note  ', folderId: '' }))).toEqual({
      content: 'note',
      starTarget: true,
      groupId: '',
      cover: '',
      coverOriginal: '',
    });
  });

  it.each([
    ['a link titled with spaces', form({ title: '   ' }), true],
    ['a memo without a title', form({ type: 2, title: '' }), false],
    ['a titled link', form({}), false],
  ])('%s lacks a title: %s', (_, edited, lacks) => {
    expect(lacksTitle(edited)).toBe(lacks);
  });

  it.each([
    ['/archive/all', false, false, true],
    ['/all', true, false, true],
    ['/card', true, false, false],
    ['/search', true, false, false],
    ['/search', false, true, true],
    ['/inbox', false, true, false],
  ])('opened on %s (Archived %s, archive tab %s) saves archived: %s', (path, on, tab, archived) => {
    expect(openedFromArchive(path, on, tab)).toBe(archived);
  });
});
