import { afterEach, describe, expect, it, vi } from 'vitest';
import { History } from '../../model/viewStores';
import type { Card } from '../../model/wire';
import { fakeService, routeOf } from '../../test/api';
import { clearTab } from './HistoryButton';
import { searchHits } from './historyEntries';

afterEach(() => vi.unstubAllGlobals());

describe('browser history search hits', () => {
  const hits = (text: string, query: string) =>
    searchHits(text, query)
      .filter((piece) => piece.tone === 'hit')
      .map((piece) => piece.text);

  it.each([
    ['every occurrence, separately', 'Rust and rust again', 'rust', ['Rust', 'rust']],
    ['taken literally', 'a.b and axb', 'a.b', ['a.b']],
    ['nothing for an absent word', 'Gardening', 'rust', []],
  ])('%s', (_, text, query, expected) => {
    expect(hits(text, query)).toEqual(expected);
  });
});

describe('clearing the history', () => {
  const day = {
    date: '20261215',
    list: [{ id: 'h1', url: 'u', title: 't', favicon: '', homeUrl: 'h' }],
  };

  it.each([
    // tab, request, the other list survives
    ['vantu', '/search_engine/visit/clean', 'cloudVisitHistoryList'],
    ['cloud', '/visitHistory/clearAll', 'visitHistoryList'],
  ] as const)('on the %s tab clears only that list', async (tab, route, kept) => {
    History.setState({
      visitHistoryList: [{ userSearchEngineID: 'c1' } as Card],
      cloudVisitHistoryList: [day],
      cloudVisitHistorySearchResults: day.list,
    });
    const sent = fakeService(() => ({ body: { code: 200, message: '', data: null } }));
    expect(await clearTab(tab)).toBe(true);
    expect(sent.map(routeOf)).toEqual([route]);
    expect(History.getState()[kept]).toHaveLength(1);
    const cleared = tab === 'vantu' ? 'visitHistoryList' : 'cloudVisitHistoryList';
    expect(History.getState()[cleared]).toEqual([]);
  });

  it('a failed read leaves the lists empty rather than stale', async () => {
    History.setState({
      visitHistoryList: [{ userSearchEngineID: 'old' } as Card],
      cloudVisitHistoryList: [day],
    });
    fakeService(() => ({ body: { code: 500, message: 'no', data: null } }));
    await History.getState().getVisitHistoryList();
    await History.getState().getCloudVisitHistoryList();
    expect(History.getState()).toMatchObject({ visitHistoryList: [], cloudVisitHistoryList: [] });
  });

  it('a refused clear keeps the list', async () => {
    History.setState({ visitHistoryList: [{ userSearchEngineID: 'c1' } as Card] });
    fakeService(() => ({ body: { code: 500, message: 'no', data: null } }));
    expect(await clearTab('vantu')).toBe(false);
    expect(History.getState().visitHistoryList).toHaveLength(1);
  });
});
