import { describe, expect, it } from 'vitest';
import { siteList, siteSmartFolder, statisticsView } from './statisticsData';

describe('statisticsView', () => {
  it('gives every figure and kind zero, and no sites, when the record is missing', () => {
    const view = statisticsView(undefined);
    expect(view.overview.map((figure) => figure.value)).toEqual([0, 0, 0, 0, 0, 0, 0, 0]);
    expect(view.kinds.map((kind) => kind.value)).toEqual([0, 0, 0, 0, 0, 0, 0, 0]);
    expect(view.total).toBe(0);
    expect(view.savedSites).toEqual([]);
    expect(view.visitedSites).toEqual([]);
  });

  it('reads the figures and the kinds in their order, totalling the kinds', () => {
    const view = statisticsView({
      existDays: 12,
      bookmarkCount: 9,
      groupCount: 3,
      aisearchCount: 1,
      tagCount: 4,
      markCount: 7,
      noteCharacterCount: 250,
      visitBookmarkCount: 5,
      bookmarkArticleCount: 2,
      bookmarkWebPageCount: 3,
      bookmarkCutCount: 0,
      bookmarkShorthandCount: 1,
      bookmarkImageCount: 1,
      bookmarkAudioCount: 0,
      bookmarkVideoCount: 1,
      bookmarkFileCount: 1,
    });
    expect(view.overview.map((figure) => [figure.key, figure.value])).toEqual([
      ['existDays', 12],
      ['bookmarkCount', 9],
      ['groupCount', 3],
      ['aisearchCount', 1],
      ['tagCount', 4],
      ['markCount', 7],
      ['noteCharacterCount', 250],
      ['visitBookmarkCount', 5],
    ]);
    expect(view.kinds.map((kind) => kind.value)).toEqual([2, 3, 0, 1, 1, 0, 1, 1]);
    expect(view.total).toBe(9);
    expect(view.kinds.map((kind) => kind.colour)).toEqual([
      'var(--statistics-first-kind)',
      'var(--color-theme)',
      '#25AEFB',
      '#FF7A00',
      '#FF54A6',
      '#239622',
      '#36CA35',
      '#7B4FD8',
    ]);
  });

  it.each([
    ['a numeric text', '42', 42],
    ['a negative number', -3, 0],
    ['a fraction', 2.7, 2],
    ['not a number', 'many', 0],
    ['null', null, 0],
    ['infinity', Infinity, 0],
  ])('shows %s as %j', (_, value, shown) => {
    expect(statisticsView({ bookmarkCount: value }).overview[1]?.value).toBe(shown);
  });
});

describe('siteList', () => {
  it('keeps sites with an address, most frequent first, ties in their order', () => {
    expect(
      siteList([
        { homeURL: 'https://a.example', littleIcon: 'https://a.example/i.png', count: 2 },
        { homeURL: '', count: 9 },
        { homeURL: 'https://b.example', count: 5 },
        { homeURL: 'https://c.example', littleIcon: 7, count: 2 },
        'not a site',
        null,
      ]),
    ).toEqual([
      { homeURL: 'https://b.example', littleIcon: '', count: 5 },
      { homeURL: 'https://a.example', littleIcon: 'https://a.example/i.png', count: 2 },
      { homeURL: 'https://c.example', littleIcon: '', count: 2 },
    ]);
  });

  it('gives no sites for anything but a list', () => {
    expect(siteList({ homeURL: 'https://a.example' })).toEqual([]);
  });
});

describe('siteSmartFolder', () => {
  it.each([
    ['https://www.news.example.com', 'news', 'news.example.com'],
    ['http://127.0.0.1:8080', '127', '127.0.0.1'],
    ['not an address', 'not an address', 'not an address'],
  ])('%s gives the name %j keyed on %j', (homeURL, name, host) => {
    expect(siteSmartFolder(homeURL)).toEqual({
      name,
      keywords: [{ keyword: host, filterType: 4 }],
    });
  });
});
