import { describe, expect, it } from 'vitest';
import { acceptsDrag, canDragCard, dropChange, type DropContext } from './dropRules';
import type { Card, Tag } from './wire';

const card = (fields: Partial<Card> = {}) =>
  ({
    userSearchEngineID: 'c1',
    groupId: 'F1',
    tags: [],
    starTarget: false,
    archiving: false,
    ...fields,
  }) as Card;

const tag = (tagID: string, name: string, parentId = '') => ({ tagID, name, parentId }) as Tag;
const TAGS = [tag('T1', 'Reading'), tag('T2', 'Books', 'T1'), tag('T3', 'Later')];
const at = (target: DropContext['target'], id?: string): DropContext => ({
  target,
  id,
  inboxId: 'INBOX',
  tags: TAGS,
});

describe('what a drop sends', () => {
  it.each([
    // label, card, where, change sent (undefined: nothing)
    ['a card already in the inbox', card({ groupId: 'INBOX' }), at('inbox'), undefined],
    [
      'a card moved to the inbox',
      card(),
      at('inbox'),
      { action: 'update', payload: { userSearchEngineID: 'c1', groupId: 'INBOX' } },
    ],
    [
      'the inbox before its id is known',
      card({ groupId: '' }),
      { ...at('inbox'), inboxId: '' },
      { action: 'update', payload: { userSearchEngineID: 'c1', groupId: '' } },
    ],
    ['a starred card on Starred', card({ starTarget: true }), at('starred'), undefined],
    [
      'an unstarred card on Starred',
      card(),
      at('starred'),
      { action: 'update', payload: { userSearchEngineID: 'c1', starTarget: true } },
    ],
    ['a card on its own folder', card(), at('folder', 'F1'), undefined],
    [
      'a card on another folder',
      card(),
      at('folder', 'F2'),
      { action: 'update', payload: { userSearchEngineID: 'c1', groupId: 'F2' } },
    ],
    [
      'an archived card on its own archived folder',
      card({ archiving: true }),
      at('folder-archive', 'F1'),
      undefined,
    ],
    [
      'a card on its folder in the archive',
      card(),
      at('folder-archive', 'F1'),
      { action: 'update', payload: { userSearchEngineID: 'c1', archiving: true, groupId: 'F1' } },
    ],
    ['an archived card on Archive', card({ archiving: true }), at('archive'), undefined],
    [
      'a card on Archive',
      card(),
      at('archive'),
      { action: 'update', payload: { userSearchEngineID: 'c1', archiving: true } },
    ],
    ['an untagged card on No Tags', card(), at('tag', 'untagged'), undefined],
    [
      'a tagged card on No Tags',
      card({ tags: [{ tagID: 'T3', name: 'Later' }] }),
      at('tag', 'untagged'),
      { action: 'updateV3', payload: { userSearchEngineID: 'c1', linkedTagNames: [] } },
    ],
    [
      'a card on a tag it has',
      card({ tags: [{ tagID: 'T3', name: 'Later' }] }),
      at('tag', 'T3'),
      undefined,
    ],
    ['a card on a tag missing from the cache', card(), at('tag', 'T9'), undefined],
    [
      'a card on a tag before the tags are loaded',
      card(),
      { ...at('tag', 'T3'), tags: undefined },
      undefined,
    ],
    [
      'a card on a nested tag keeps its tags after the new one',
      card({ tags: [{ tagID: 'T3', name: 'Later' }] }),
      at('tag', 'T2'),
      {
        action: 'updateV3',
        payload: {
          userSearchEngineID: 'c1',
          linkedTagNames: [{ name: 'Reading', link: { name: 'Books' } }, { name: 'Later' }],
        },
      },
    ],
    ['a card on a navigation entry', card(), at('navbar-save'), undefined],
  ] as const)('%s', (_, subject, context, sent) => {
    expect(dropChange(subject as Card, context as DropContext)).toEqual(sent);
  });
});

describe('dragging', () => {
  it.each([
    [false, false, true],
    [true, false, false],
    [false, true, false],
  ])('archived %s, batch mode %s: draggable %s', (archiving, batchMode, draggable) => {
    expect(canDragCard({ archiving }, batchMode)).toBe(draggable);
  });

  it('targets take cards and plain pointers, not tags', () => {
    expect([acceptsDrag(null), acceptsDrag('bookmark'), acceptsDrag('tag')]).toEqual([
      true,
      true,
      false,
    ]);
  });
});
