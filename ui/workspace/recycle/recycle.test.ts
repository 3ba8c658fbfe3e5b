import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { Card } from '../../model/wire';
import { setLanguage } from '../../presentation/i18n/translate';
import { toast } from '../../presentation/toast/toast';
import { clearToasts, fakeService, routeOf } from '../../test/api';
import { restoreToInbox } from './recycleActions';
import {
  allToggledInBin,
  pagesArrivedInBin,
  recycleSelection,
  toggledInBin,
  type RecycleSelection,
} from './recycleSelection';

const card = (id: string) => ({ userSearchEngineID: id, title: id }) as Card;
const ids = (selection: RecycleSelection) =>
  selection.selectedBookmarks.map((item) => item.userSearchEngineID);
const loaded = Array.from({ length: 50 }, (_, i) => card(`c${i}`));

beforeAll(() => setLanguage('en'));
afterAll(() => setLanguage('zh'));
afterEach(() => {
  clearToasts();
  vi.unstubAllGlobals();
});

describe('recycle bin selection', () => {
  const none: RecycleSelection = { selectedBookmarks: [], selectAllEnabled: false };

  it.each([
    ['an unselected card joins', none, 'a', ['a'], false],
    [
      'a selected card leaves, ending select-all',
      { selectedBookmarks: [card('a'), card('b')], selectAllEnabled: true },
      'a',
      ['b'],
      false,
    ],
  ])('toggle: %s', (_, before, id, after, all) => {
    const next = toggledInBin(before, card(id));
    expect([ids(next), next.selectAllEnabled]).toEqual([after, all]);
  });

  it('select-all in a bin of 120 with 50 loaded takes the 50, then later pages, then ends', () => {
    const ticked = allToggledInBin(none, loaded, 120);
    expect([ticked.selectedBookmarks.length, ticked.selectAllEnabled]).toEqual([50, true]);
    const more = [...loaded, ...Array.from({ length: 70 }, (_, i) => card(`d${i}`))];
    const grown = pagesArrivedInBin(ticked, more);
    expect(grown.selectedBookmarks).toHaveLength(120);
    // Everything selected: the checkbox ends batch mode.
    expect(allToggledInBin(grown, more, 120)).toEqual(none);
  });

  it('pages arriving without select-all leave the selection alone', () => {
    const some = { selectedBookmarks: [card('a')], selectAllEnabled: false };
    expect(pagesArrivedInBin(some, loaded)).toBe(some);
  });
});

describe('restoring to the inbox', () => {
  it.each([
    // cards, request, "View Now" offered
    [[card('a')], '/search_engine/recycle/recover/a', true],
    [[card('a'), card('b')], '/search_engines/recycle/recover', false],
  ])('%j', async (cards, route, viewNow) => {
    recycleSelection.setState({ selectedBookmarks: cards, selectAllEnabled: false });
    const sent = fakeService(() => ({ body: { code: 200, message: '', data: null } }));
    expect(await restoreToInbox(cards, vi.fn())).toBe(true);
    expect(routeOf(sent[0])).toBe(route);
    const [shown] = toast.current();
    expect(shown.text).toBe('Restored to Inbox');
    expect(shown.action?.label === 'View Now').toBe(viewNow);
    expect(recycleSelection.getState().selectedBookmarks).toEqual([]);
  });

  it('a refused restore shows no success toast', async () => {
    fakeService(() => ({ body: { code: 500, message: 'no', data: null } }));
    expect(await restoreToInbox([card('a')], vi.fn())).toBe(false);
    expect(toast.current().map((shown) => shown.text)).not.toContain('Restored to Inbox');
  });
});
