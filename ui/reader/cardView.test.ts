import { beforeEach, describe, expect, it } from 'vitest';
import { BookmarkType } from '../model/enums';
import type { Card } from '../model/wire';
import {
  closePatch,
  firstTab,
  pinAction,
  pinnedActions,
  readerTabs,
  unpinAction,
  type ToolbarKey,
} from './cardView';

const card = (fields: Partial<Card>): Card =>
  ({
    userSearchEngineID: 'c1',
    type: BookmarkType.Website,
    title: 'T',
    targetURL: 'https://example.com/',
    content: '<p>x</p>',
    archiveName: 'archive/s.html',
    groupId: 'g1',
    tags: [],
    starTarget: false,
    archiving: false,
    ...fields,
  }) as Card;

describe('tabs', () => {
  it.each([
    ['article', card({}), ['content', 'webpage', 'snapshot'], null, 'content'],
    [
      'article asked for its snapshot',
      card({}),
      ['content', 'webpage', 'snapshot'],
      'html',
      'snapshot',
    ],
    ['link without an article', card({ content: '' }), ['webpage', 'snapshot'], null, 'snapshot'],
    [
      'clip without address, with a snapshot',
      card({ type: BookmarkType.Clip, targetURL: '' }),
      ['content', 'snapshot'],
      null,
      'content',
    ],
    [
      'clip with an address',
      card({ type: BookmarkType.Clip, content: '' }),
      ['content', 'webpage', 'snapshot'],
      null,
      'content',
    ],
    [
      'memo',
      card({ type: BookmarkType.Note, targetURL: '', archiveName: '' }),
      ['content'],
      null,
      'content',
    ],
    [
      'file',
      card({ type: BookmarkType.File, targetURL: '', content: '' }),
      ['content'],
      null,
      'content',
    ],
  ])('%s', (_, shown, tabs, query, first) => {
    expect(readerTabs(shown)).toEqual(tabs);
    expect(firstTab(shown, query)).toBe(first);
  });
});

describe('toolbar', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ['nothing stored', null, ['style', 'assistant', 'more']],
    ['unknown key dropped, more appended', 'share,nonsense', ['share', 'more']],
    ['more kept where it is', 'more,style', ['more', 'style']],
    ['duplicates read once', 'share,share,more', ['share', 'more']],
  ])('%s', (_, stored, keys) => {
    if (stored !== null) localStorage.setItem('vantu_reader_toolbar_actions', stored);
    expect(pinnedActions()).toEqual(keys);
  });

  it('pins at the front up to five, counting more', () => {
    const four: ToolbarKey[] = ['share', 'style', 'edit', 'more'];
    expect(pinAction(four, 'delete')).toEqual(['delete', ...four]);
    expect(pinAction(['delete', ...four], 'archive')).toBeNull();
    expect(pinAction(four, 'style')).toEqual(four);
    expect(unpinAction(four, 'more')).toEqual(four);
    expect(unpinAction(four, 'style')).toEqual(['share', 'edit', 'more']);
  });
});

describe('list patch on closing', () => {
  const inbox = { pathname: '/inbox', query: {} };
  const folder = { pathname: '/folder', query: { id: 'g1' } };
  const starred = { pathname: '/starred', query: {} };
  const opened = card({ groupId: 'in', starTarget: true });
  it.each([
    ['deleted', inbox, opened, true, { remove: 'c1' }],
    ['archived', inbox, card({ groupId: 'in', archiving: true }), false, { remove: 'c1' }],
    ['moved out of the inbox', inbox, card({ groupId: 'g2' }), false, { remove: 'c1' }],
    ['moved out of its folder', folder, card({ groupId: 'g2' }), false, { remove: 'c1' }],
    [
      'unstarred on the starred list',
      starred,
      card({ starTarget: false }),
      false,
      { remove: 'c1' },
    ],
    ['renamed', inbox, card({ groupId: 'in', title: 'New' }), false, 'replace'],
    ['not reloaded', inbox, undefined, false, null],
  ] as const)('%s', (_, route, current, deleted, patch) => {
    const result = closePatch(route, opened, current, deleted, 'in');
    if (patch === 'replace') expect(result).toEqual({ replace: { ...current, tags: [] } });
    else expect(result).toEqual(patch);
  });
});
