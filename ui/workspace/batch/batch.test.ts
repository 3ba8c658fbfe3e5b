import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { Bookmark } from '../../model/bookmarkStore';
import {
  ArchiveList,
  BookmarkList,
  archiveListInitial,
  bookmarkListInitial,
} from '../../model/listStores';
import type { Card } from '../../model/wire';
import type { MenuItem } from '../../presentation/components/actionMenu';
import { setLanguage } from '../../presentation/i18n/translate';
import { clearToasts, fakeService, routeOf, shownToasts, type SentRequest } from '../../test/api';
import { cacheFolders, INBOX } from '../../test/library';
import { confirmBatchDelete, moveSelectionTo, batchStar } from './batchActions';
import { batchMenuItems, type BatchHandlers } from './batchMenu';
import { allTicked, clickSelects, exited, tickAll, toggled, type Selection } from './selection';

const card = (id: string, fields: Partial<Card> = {}) =>
  ({
    userSearchEngineID: id,
    type: 0,
    title: id,
    targetURL: `https://example.org/${id}`,
    content: '',
    archiveName: '',
    groupId: 'A',
    tags: [],
    starTarget: false,
    archiving: false,
    markCount: 0,
    ...fields,
  }) as Card;

const ids = (cards: readonly Card[]) => cards.map((item) => item.userSearchEngineID);
const listIds = () => ids(BookmarkList.getState().dataSource);
const selectedIds = () => ids(Bookmark.getState().batchBookmarks);

/** Selected card ids in the request's `searchEngines` field. */
const sentIds = (request: SentRequest) =>
  (
    JSON.parse(new URLSearchParams(request.body).get('searchEngines') ?? '[]') as {
      userSearchEngineID: string;
    }[]
  ).map((ref) => ref.userSearchEngineID);

function service(code: (request: SentRequest, index: number) => number = () => 200) {
  let index = 0;
  return fakeService((request) => ({
    body: { code: code(request, index++), message: 'refused', data: null },
  }));
}

const none: Selection = exited;
const some: Selection = { batchMode: true, batchBookmarks: [card('a'), card('b')], batchAll: true };

beforeAll(() => setLanguage('en'));
afterAll(() => setLanguage('zh'));

beforeEach(() => {
  window.history.replaceState(null, '', '/all');
  BookmarkList.setState(bookmarkListInitial({ pathname: '/all', search: '' }));
  ArchiveList.setState(archiveListInitial({ pathname: '/all', search: '' }));
  Bookmark.setState(exited);
  cacheFolders([{ ...INBOX, groupId: 'B', groupName: 'Books', index: 1 }]);
});
afterEach(() => {
  clearToasts();
  vi.unstubAllGlobals();
});

describe('selection rules', () => {
  it.each([
    ['a first card turns batch mode on', none, card('a'), ['a'], true, false],
    ['another card joins in order, select-all kept', some, card('c'), ['a', 'b', 'c'], true, true],
    ['a selected card leaves and select-all ends', some, card('a'), ['b'], true, false],
    [
      'the last card leaving keeps batch mode on',
      { ...some, batchBookmarks: [card('a')] },
      card('a'),
      [],
      true,
      false,
    ],
  ])('toggle: %s', (_, before, target, selected, mode, all) => {
    const after = toggled(before, target);
    expect(ids(after.batchBookmarks)).toEqual(selected);
    expect([after.batchMode, after.batchAll]).toEqual([mode, all]);
  });

  it('select-all takes every loaded card; unticking empties but stays in batch mode', () => {
    const ticked = allTicked(none, true, [card('a'), card('b'), card('c')]);
    expect(ticked).toMatchObject({ batchMode: true, batchAll: true });
    expect(ids(ticked.batchBookmarks)).toEqual(['a', 'b', 'c']);
    expect(allTicked(ticked, false, [])).toEqual({
      batchMode: true,
      batchBookmarks: [],
      batchAll: false,
    });
  });

  it.each([
    // batch mode, ctrl, meta, the click selects
    [false, false, false, false],
    [false, true, false, true],
    [false, false, true, true],
    [true, false, false, true],
  ])(
    'a click in batch mode %s with ctrl %s / meta %s selects: %s',
    (mode, ctrlKey, metaKey, selects) => {
      expect(clickSelects(mode, { ctrlKey, metaKey })).toBe(selects);
    },
  );

  it('select-all with 120 of 300 loaded selects 120 and says more join while scrolling', () => {
    BookmarkList.setState({
      dataSource: Array.from({ length: 120 }, (_, i) => card(`c${i}`)),
      totalCount: 300,
    });
    tickAll(true, false);
    expect(Bookmark.getState().batchBookmarks).toHaveLength(120);
    const [[kind, text]] = shownToasts();
    expect(kind).toBe('info');
    expect(text).toContain('120 cards have been selected\nScrolling list');
  });

  it('select-all on a fully loaded list shows no toast; on an archive view it reads the archive list', () => {
    ArchiveList.setState({ dataSource: [card('x', { archiving: true })], totalCount: 1 });
    tickAll(true, true);
    expect(selectedIds()).toEqual(['x']);
    expect(shownToasts()).toEqual([]);
  });
});

describe('batch menu', () => {
  const t = (key: string, values?: Record<string, unknown>) =>
    values ? `${key}:${String(values.count)}` : key;
  const handlers = new Proxy({}, { get: () => vi.fn() }) as BatchHandlers;
  const flat = (items: MenuItem[]): MenuItem[] =>
    items.flatMap((item) => [item, ...flat(item.subMenus ?? [])]);
  const find = (items: MenuItem[], key: string) =>
    flat(items).find((item) => item.label.startsWith(key))!;

  it('disables every item while nothing is selected', () => {
    const items = flat(batchMenuItems([], false, t, handlers)).filter((item) => !item.hide);
    expect(items.every((item) => item.disabled)).toBe(true);
  });

  it.each([
    // item, label with its count, disabled
    ['fzgywlj复制个原文链接', 'fzgywlj复制个原文链接:2', false],
    ['fzgVantulj复制个Vantu链接', 'fzgVantulj复制个Vantu链接:3', false],
    ['fzgnrwcwb复制个内容为纯文本', 'fzgnrwcwb复制个内容为纯文本:1', false],
    ['fzgkzwHTML复制个快照为HTML', 'fzgkzwHTML复制个快照为HTML:0', true],
    ['dcgsswTXT导出个收藏为TXT', 'dcgsswTXT导出个收藏为TXT:1', false],
  ])('counts %s over the cards it acts on', (key, label, disabled) => {
    const cards = [
      card('link'),
      card('memo', { type: 2, targetURL: '', content: '<p>memo</p>' }),
      card('bare', { type: 0 }),
    ];
    const item = find(batchMenuItems(cards, false, t, handlers), key);
    expect([item.label, Boolean(item.disabled)]).toEqual([label, disabled]);
  });

  it.each([
    // archived cards, Move shown, last-but-one item
    [false, true, 'gd归档'],
    [true, false, 'hfd恢复到'],
  ])('archived %s: Move shown %s, archive item %s', (archived, moveShown, archiveLabel) => {
    const items = batchMenuItems([card('a')], archived, t, handlers);
    expect(!find(items, 'yd移动').hide).toBe(moveShown);
    expect(items[items.length - 2].label).toBe(archiveLabel);
  });

  it('star is filled only when every selected card is starred', () => {
    const starIcon = (cards: Card[]) =>
      (
        find(batchMenuItems(cards, false, t, handlers), 'xb星标').icon as {
          props: { name: string };
        }
      ).props.name;
    expect(starIcon([card('a', { starTarget: true }), card('b')])).toBe('icon_star');
    expect(starIcon([card('a', { starTarget: true })])).toBe('icon_star_filled');
  });
});

describe('batch operations patch the list of their route', () => {
  const select = (...cards: Card[]) => {
    BookmarkList.setState({ dataSource: [...cards, card('other')] });
    Bookmark.setState({ batchMode: true, batchBookmarks: cards, batchAll: false });
  };

  it.each([
    // route, selection stars, stars sent, list after, selection after
    ['/all', [true, false], ['b'], ['a', 'b', 'other'], ['a', 'b']],
    ['/all', [true, true], ['a', 'b'], ['a', 'b', 'other'], ['a', 'b']],
    ['/starred', [true, true], ['a', 'b'], ['other'], []],
  ])('star on %s over %j', async (path, stars, sent, list, selection) => {
    window.history.replaceState(null, '', path);
    select(card('a', { starTarget: stars[0] }), card('b', { starTarget: stars[1] }));
    const requests = service();
    await batchStar();
    const star = requests.find((request) => routeOf(request).endsWith('updateToStarTarget'))!;
    expect(sentIds(star)).toEqual(sent);
    expect(listIds()).toEqual(list);
    expect(selectedIds()).toEqual(selection);
    const starred = !stars.every(Boolean);
    expect(Bookmark.getState().batchBookmarks.every((item) => item.starTarget === starred)).toBe(
      true,
    );
  });

  it.each([
    // route, list after, folder name on the cards that stay
    ['/all', ['a', 'b', 'other'], 'Books'],
    ['/inbox', ['other'], undefined],
  ])('move on %s', async (path, list, name) => {
    window.history.replaceState(null, '', path);
    select(card('a'), card('b'));
    service();
    expect(await moveSelectionTo('B', false)).toBe(true);
    expect(listIds()).toEqual(list);
    if (name)
      expect(BookmarkList.getState().dataSource[0]).toMatchObject({
        groupId: 'B',
        groupName: name,
      });
  });

  it('restore from the archive moves, then unarchives, and names the folder', async () => {
    window.history.replaceState(null, '', '/archive/all');
    ArchiveList.setState({
      dataSource: [card('a', { archiving: true }), card('z', { archiving: true })],
    });
    Bookmark.setState({ batchMode: true, batchBookmarks: [card('a', { archiving: true })] });
    const requests = service();
    await moveSelectionTo('B', true);
    expect(requests.map(routeOf).slice(0, 2)).toEqual([
      '/search_engines/moveToGroup/B',
      '/search_engines/updateToArchiving',
    ]);
    expect(ids(ArchiveList.getState().dataSource)).toEqual(['z']);
    expect(shownToasts()).toContainEqual(['success', 'Restored to Books']);
  });

  it('a large delete goes in chunks of 500; a refusal part-way keeps what was done and says so', async () => {
    const cards = Array.from({ length: 1200 }, (_, i) => card(`c${i}`));
    BookmarkList.setState({ dataSource: cards });
    Bookmark.setState({ batchMode: true, batchBookmarks: cards, batchAll: true });
    const requests = service((request, index) =>
      routeOf(request) === '/search_engines/delete' && index === 1 ? 500 : 200,
    );
    expect(await confirmBatchDelete()).toBe(false);
    const deletes = requests.filter((request) => routeOf(request) === '/search_engines/delete');
    expect(deletes.map((request) => sentIds(request).length)).toEqual([500, 500]);
    expect(BookmarkList.getState().dataSource).toHaveLength(700);
    expect(Bookmark.getState()).toMatchObject({ batchMode: true, batchAll: false });
    expect(Bookmark.getState().batchBookmarks).toHaveLength(700);
    expect(shownToasts()).toContainEqual([
      'warning',
      'Done for 500 of 1200 cards; the rest were left as they were.',
    ]);
  });

  it('a refused delete leaves list and selection as they were', async () => {
    select(card('a'));
    service(() => 500);
    expect(await confirmBatchDelete()).toBe(false);
    expect(listIds()).toEqual(['a', 'other']);
    expect(selectedIds()).toEqual(['a']);
  });
});
