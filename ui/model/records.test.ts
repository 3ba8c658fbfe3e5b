import { describe, expect, it } from 'vitest';
import {
  buildFolderTree,
  cardTags,
  displayName,
  hasSnapshot,
  linkedName,
  pathOf,
  tagPath,
  thirdAccountLabel,
  toMarkRecord,
  typeFilterFromWire,
  typeFilterToWire,
  type Folder,
  type Tag,
} from './records';

describe('toMarkRecord', () => {
  const wire = {
    markId: 'm1',
    cardId: 'c1',
    index: 3,
    card: { cardId: 'c1', url: 'https://a.example', title: 'T' },
    text: 'hi',
    futureField: { kept: true },
  };

  it.each([
    ['list', 'userSearchEngineID'],
    ['reader', 'engineID'],
  ] as const)('renames norm fields for %s', (place, cardField) => {
    const mark = toMarkRecord(wire, place);
    expect(mark).toEqual({
      markID: 'm1',
      seq: 3,
      [cardField]: 'c1',
      searchEngine: { userSearchEngineID: 'c1', targetURL: 'https://a.example', title: 'T' },
      text: 'hi',
      futureField: { kept: true },
    });
  });

  it('leaves a mark already in the old shape alone', () => {
    const old = { markID: 'm', userSearchEngineID: 'c', seq: 1, text: '' };
    expect(toMarkRecord(old)).toEqual(old);
  });
});

describe('tag paths', () => {
  const tag = (tagID: string, name: string, parentId = ''): Tag =>
    ({ tagID, name, parentId, rank: 0, bookmarkCount: 0 }) as Tag;
  const tags = [
    tag('r', 'Reading'),
    tag('b', 'Books', 'r'),
    tag('x', 'X', 'y'),
    tag('y', 'Y', 'x'),
  ];

  it.each([
    ['b', 'Reading/Books'],
    ['r', 'Reading'],
    ['missing', ''],
    ['x', 'Y/X'],
  ])('tagPath(%s) = %s', (id, path) => {
    expect(tagPath(tags, id)).toBe(path);
  });

  it.each([
    ['Reading/Books', { name: 'Reading', link: { name: 'Books' } }, 'Reading/Books'],
    ['a//b/', { name: 'a', link: { name: 'b' } }, 'a/b'],
    ['solo', { name: 'solo' }, 'solo'],
    ['/', undefined, ''],
  ])('linkedName(%s) and back', (path, linked, back) => {
    expect(linkedName(path)).toEqual(linked);
    expect(pathOf(linkedName(path))).toBe(back);
  });
});

describe('type filters', () => {
  it.each([
    [[-2, -3, 1], { filters: '1,0' }],
    [[-3], { filters: '0', isArticle: false }],
    [[-2], { filters: '0', isArticle: true }],
    [[-1], { filters: '' }],
    [[], { filters: '' }],
    [[2, 6], { filters: '2,6' }],
  ])('list %j → %j', (types, wire) => {
    expect(typeFilterToWire(types, 'list')).toEqual(wire);
  });

  it.each([
    [[-2, -3, 1], { filters: '1,0', articleState: 0 }],
    [[-2], { filters: '0', articleState: 1 }],
    [[-3, 4], { filters: '4,0', articleState: 2 }],
    [[-1], { filters: '', articleState: 0 }],
  ])('smart folder %j → %j', (types, wire) => {
    expect(typeFilterToWire(types, 'smart')).toEqual(wire);
  });

  it.each([
    ['', 0, [-1]],
    ['1,0', 0, [1, -2, -3]],
    ['0', 1, [-2]],
    ['4,0', 2, [4, -3]],
    ['3', 0, [3]],
  ])('reads back %j with state %i as %j', (filters, state, types) => {
    expect(typeFilterFromWire(filters, state)).toEqual(types);
  });
});

describe('user display', () => {
  it.each([
    [{ nickName: 'Ann', email: 'a@b.c' }, 'Ann'],
    [{ email: 'reader@vantu.example', mobile: '1' }, 'reader'],
    [{ mobile: '13800000000', userName: 'u' }, '13800000000'],
    [{ userName: 'u' }, 'u'],
    [{}, 'Vantuer'],
    [null, 'Vantuer'],
  ])('%j shows as %s', (user, name) => {
    expect(displayName(user)).toBe(name);
  });

  it.each([
    [{ type: 1, appleEmail: 'a@icloud.example', nickName: 'A' }, 'a@icloud.example'],
    [{ type: 3, nickName: 'G' }, 'G'],
    [{ type: 2, nickName: 'W', googleEmail: 'ignored' }, 'W'],
  ] as const)('bound account %j shows as %s', (account, label) => {
    expect(thirdAccountLabel(account)).toBe(label);
  });
});

describe('card rules', () => {
  it.each([
    ['archive/loading.html', false],
    ['archive/fail.html', false],
    ['', false],
    ['archive/2024/abc.html', true],
  ])('snapshot %s usable: %s', (archiveName, usable) => {
    expect(hasSnapshot({ archiveName })).toBe(usable);
  });

  it.each([
    [[{ tagID: 'x' }], []],
    [[{ tagID: 'x', name: 'A' }], [{ tagID: 'x', name: 'A' }]],
    [[], []],
  ])('tags %j read as %j', (tags, expected) => {
    expect(cardTags({ tags })).toEqual(expected);
  });
});

describe('buildFolderTree', () => {
  const folder = (groupId: string, parentGroupId: string | null, index: number) =>
    ({ groupId, groupName: groupId, parentGroupId, index }) as Folder;

  it('takes the inbox out and nests the rest by parent and index', () => {
    const tree = buildFolderTree([
      folder('inbox', null, 0),
      folder('b', null, 2),
      folder('a', null, 1),
      folder('a2', 'a', 2),
      folder('a1', 'a', 1),
      folder('a1x', 'a1', 0),
      folder('orphan', 'gone', 5),
      folder('loop1', 'loop2', 6),
      folder('loop2', 'loop1', 7),
    ]);
    expect(tree.inbox?.groupId).toBe('inbox');
    expect(tree.roots.map((f) => f.groupId)).toEqual(['a', 'b', 'orphan', 'loop1', 'loop2']);
    expect(tree.byId.get('a')?.childNodes).toEqual(['a1', 'a2']);
    expect(tree.byId.get('a1x')?.parentNodes).toEqual(['a1', 'a']);
  });

  it('keeps the first folder of the archived list', () => {
    expect(buildFolderTree([folder('x', null, 0)], true).roots).toHaveLength(1);
  });
});
