import { describe, expect, it } from 'vitest';
import {
  acceptsTagText,
  highlightPath,
  normalisePath,
  searchTagPaths,
  siblingHasName,
  tagAfterDelete,
  tagSortRequest,
  tagTree,
  toggleTagSelection,
  topmostSelected,
  withDescendants,
  type TagDrop,
} from './tagTree';
import type { Tag } from './wire';

const tag = (tagID: string, name: string, parentId = '', rank = 0): Tag => ({
  tagID,
  name,
  parentId,
  rank,
  bookmarkCount: 0,
});

// Reading (rank 1) ─ Books (rank 2), Articles (rank 1) ─ Long
// Cooking (rank 0)
// c++ (rank 2)
const tags = [
  tag('r', 'Reading', '', 1),
  tag('b', 'Books', 'r', 2),
  tag('a', 'Articles', 'r', 1),
  tag('l', 'Long', 'a', 0),
  tag('c', 'Cooking', '', 0),
  tag('x', 'c++', '', 2),
];
const nodes = tagTree(tags, 'rank');
const paths = (list: readonly { path: string }[]) => list.map((node) => node.path);

describe('tag tree order', () => {
  it.each([
    [
      'rank',
      ['Cooking', 'Reading', 'Reading/Articles', 'Reading/Articles/Long', 'Reading/Books', 'c++'],
    ],
    [
      'name',
      ['c++', 'Cooking', 'Reading', 'Reading/Articles', 'Reading/Articles/Long', 'Reading/Books'],
    ],
  ] as const)('sorted by %s', (sort, expected) => {
    expect(paths(tagTree(tags, sort))).toEqual(expected);
  });

  it('keeps a tag whose parent is missing or loops at the top level', () => {
    const broken = tagTree(
      [tag('o', 'Orphan', 'gone'), tag('p', 'P', 'q'), tag('q', 'Q', 'p')],
      'rank',
    );
    expect(broken.map((node) => node.depth)).toEqual([0, 0, 0]);
  });
});

describe('path search', () => {
  it.each([
    ['"/" alone: everything', '/', paths(nodes)],
    ['one segment: any segment containing it', 'oo', ['Cooking', 'Reading/Books']],
    ['case is ignored', 'LONG', ['Reading/Articles/Long']],
    [
      'top-level name and "/": everything below it, not itself',
      'reading/',
      ['Reading/Articles', 'Reading/Articles/Long', 'Reading/Books'],
    ],
    [
      'two segments: first equal, second containing, with what lies below',
      'reading/art',
      ['Reading/Articles', 'Reading/Articles/Long'],
    ],
    ['never matched by a deeper segment', 'reading/long', []],
    ['pattern characters are literal', 'c++', ['c++']],
    ['nothing for blank text', '  ', []],
  ])('%s', (_, query, expected) => {
    expect(paths(searchTagPaths(nodes, query))).toEqual(expected);
  });
});

describe('path highlighting', () => {
  const drawn = (path: string, query: string) =>
    highlightPath(path, query)
      .map(({ text, tone }) =>
        tone === 'hit' ? `[${text}]` : tone === 'grey' ? `~${text}~` : text,
      )
      .join('');

  it.each([
    ['Reading/Books', '', '~Reading/Books~'],
    ['Reading/Books', 'o', 'Reading/B[o][o]ks'],
    ['Reading/Books', 'zzz', '~Reading/Books~'],
    ['Reading/Articles/Long', 'reading/', '[Reading]/Articles/Long'],
    ['Reading/Articles/Long', 'rea/art', '[Rea]ding[/][Art]icles/Long'],
  ])('%s for %j', (path, query, expected) => {
    expect(drawn(path, query)).toBe(expected);
  });
});

describe('selection in batch mode', () => {
  it.each([
    ['selecting a tag takes what lies below it', [], 'r', ['r', 'a', 'l', 'b']],
    ['deselecting drops its subtree and its ancestors', ['r', 'a', 'l', 'b'], 'a', ['b']],
    ['deselecting a leaf drops its ancestors', ['r', 'a', 'l', 'b', 'c'], 'l', ['b', 'c']],
  ])('%s', (_, selected, clicked, expected) => {
    expect(toggleTagSelection(nodes, selected, clicked).sort()).toEqual([...expected].sort());
  });

  it('moves a selected parent without its selected child', () => {
    expect(topmostSelected(nodes, ['a', 'l', 'c'])).toEqual(['c', 'a']);
  });

  it('announces a tag with two subtags as three', () => {
    expect(withDescendants(nodes, 'a')).toHaveLength(2);
    expect(withDescendants(nodes, 'r')).toHaveLength(4);
  });

  it.each([
    [['b'], 'l'],
    [['c'], 'untagged'],
    [['a', 'l'], 'r'],
  ])('after deleting %j the view goes to %s', (deleted, next) => {
    expect(tagAfterDelete(nodes, deleted)).toBe(next);
  });
});

describe('names and typed text', () => {
  it.each([
    ['a sibling has it', 'r', 'Books', undefined, true],
    ['a tag elsewhere has it', '', 'Books', undefined, false],
    ['the tag itself has it (rename to the same name)', 'r', 'Books', 'b', false],
    ['a top-level sibling has it', undefined, 'Cooking', undefined, true],
  ])('%s', (_, parent, name, except, taken) => {
    expect(siblingHasName(tags, parent, name, except)).toBe(taken);
  });

  it.each([
    ['//a//b/', 'a/b'],
    ['a b/ c', 'a b/ c'],
    ['///', ''],
  ])('normalises %j to %j', (text, path) => {
    expect(normalisePath(text)).toBe(path);
  });

  it.each([
    ['', 'a', true],
    ['', '/', false],
    ['', ' ', false],
    ['a/', ' ', false],
    ['a/', '/', false],
    ['a', '/', true],
    ['x'.repeat(30), 'y', false],
  ])('after %j typing %j is accepted: %s', (before, key, ok) => {
    expect(acceptsTagText(before, key)).toBe(ok);
  });
});

describe('dropping a tag in the tree', () => {
  it.each<[string, TagDrop, unknown]>([
    ['onto "No Tags": the source alone', { kind: 'untagged' }, { sourceTagId: 'c' }],
    [
      'onto a tag: its child',
      { kind: 'onto', targetId: 'a' },
      { sourceTagId: 'c', targetParentId: 'a' },
    ],
    [
      'after a nested tag: its next sibling',
      { kind: 'after', targetId: 'b' },
      { sourceTagId: 'c', targetPriorBrotherId: 'b', targetParentId: 'r' },
    ],
    [
      'after a top-level tag',
      { kind: 'after', targetId: 'x' },
      { sourceTagId: 'c', targetPriorBrotherId: 'x' },
    ],
  ])('%s', (_, drop, expected) => {
    expect(tagSortRequest(nodes, 'rank', 'c', drop)).toEqual(expected);
  });

  it.each<[string, string, TagDrop, 'rank' | 'name']>([
    ['in name order', 'c', { kind: 'onto', targetId: 'a' }, 'name'],
    ['onto itself', 'r', { kind: 'onto', targetId: 'r' }, 'rank'],
    ['below itself', 'r', { kind: 'after', targetId: 'l' }, 'rank'],
  ])('refuses a drop %s', (_, source, drop, sort) => {
    expect(tagSortRequest(nodes, sort, source, drop)).toBeUndefined();
  });
});
