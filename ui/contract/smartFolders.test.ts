import { beforeAll, describe, expect, it } from 'vitest';
import {
  ArchiveBookmarkToAll,
  ReadSmartFolderBookmarks,
  ReadSmartFolderBookmarksByDate,
  StarBookmark,
  createSmartFolder,
  deleteSmartFolder,
  getSmartFolderArchivedCount,
  getSmartFolders,
  isCancelled,
  previewSmartFolder,
  renameSmartFolder,
  setSmartFolderIcon,
  sortSmartFolders,
  updateSmartFolder,
  type SmartFolderForm,
} from '../client';
import { typeFilterFromWire, type SmartFolder } from '../model/records';
import { codeOfReply, dataOf, idsOf, saveCard, signInAs, signInNewUser } from './library';

const form = (fields: Partial<SmartFolderForm> = {}): SmartFolderForm => ({
  name: 'Folder',
  types: [-1],
  keywords: [],
  filterCondition: 0,
  ...fields,
});

/** The smart folder as the navigation lists it. */
async function listed(idStr: string): Promise<SmartFolder | undefined> {
  return (await dataOf(getSmartFolders())).find((folder) => folder.idStr === idStr);
}

/** Creates a smart folder and gives its id, found in the list by its (unique) name. */
async function create(fields: Partial<SmartFolderForm>): Promise<string> {
  await dataOf(createSmartFolder(form(fields)));
  const folder = (await dataOf(getSmartFolders())).find((f) => f.name === fields.name?.trim());
  expect(folder, `smart folder ${fields.name} listed`).toBeDefined();
  return folder!.idStr;
}

const sorted = (ids: readonly string[]) => [...ids].sort();

describe('smart folders', () => {
  const ids: Record<string, string> = {};
  const named = (...names: string[]) => sorted(names.map((name) => ids[name]));
  const previewed = async (fields: Partial<SmartFolderForm>) =>
    sorted(idsOf(await dataOf(previewSmartFolder(form(fields)))));

  beforeAll(async () => {
    await signInNewUser('smart-folders');
    const cards = {
      plain: {
        targetURL: 'https://news.example.org/a',
        title: 'Rust news',
        tagsStr: ['lang/rust'],
      },
      article: {
        targetURL: 'https://blog.example.com/b',
        title: 'Long read',
        content: '<p>an article about tides</p>',
      },
      memo: { type: 2, title: 'Garden', content: 'gardening notes' },
    } as const;
    for (const [name, fields] of Object.entries(cards)) {
      ids[name] = (await saveCard(fields)).userSearchEngineID;
    }
    await dataOf(StarBookmark([ids.plain], true));
  });

  it('creates, lists, edits, renames, decorates, sorts and deletes smart folders', async () => {
    // Articles only: type 0 narrowed to cards with an article.
    const articles = await create({ name: ' Articles ', types: [-2] });
    const folder = await listed(articles);
    expect(folder).toMatchObject({ name: 'Articles', filters: '0', articleState: 1 });
    expect(typeFilterFromWire(folder!.filters, folder!.articleState)).toEqual([-2]);
    // The folder's lists and its preview select the same cards.
    expect(await previewed({ types: [-2] })).toEqual(named('article'));
    for (const read of [ReadSmartFolderBookmarksByDate, ReadSmartFolderBookmarks]) {
      expect(idsOf(await dataOf(read({ aisearchId: articles, page: 1 })))).toEqual([ids.article]);
    }
    expect(await dataOf(getSmartFolderArchivedCount(articles))).toBe(0);

    const edit = form({
      name: 'Starred rust',
      keywords: [
        { keyword: 'rust', filterType: 3 },
        { keyword: '  ', filterType: 5 },
      ],
      showStarTarget: 1,
    });
    await dataOf(updateSmartFolder(articles, edit));
    expect(await listed(articles)).toMatchObject({
      name: 'Starred rust',
      filters: '',
      articleState: 0,
      keywordList: [{ keyword: 'rust', filterType: 3 }],
      showStarTarget: 1,
    });
    expect(idsOf(await dataOf(ReadSmartFolderBookmarksByDate({ aisearchId: articles })))).toEqual([
      ids.plain,
    ]);

    // A rename and an icon change leave the conditions alone.
    await dataOf(renameSmartFolder(articles, ' Rust '));
    await dataOf(setSmartFolderIcon(articles, { coverType: 1, coverContent: '📚' }));
    expect(await listed(articles)).toMatchObject({
      name: 'Rust',
      keywordList: [{ keyword: 'rust', filterType: 3 }],
      showStarTarget: 1,
      coverType: 1,
      coverContent: '📚',
    });
    await dataOf(setSmartFolderIcon(articles, { coverType: -1 }));
    expect((await listed(articles))?.coverType ?? -1).toBe(-1);

    await dataOf(ArchiveBookmarkToAll([ids.plain], true));
    expect(await dataOf(getSmartFolderArchivedCount(articles))).toBe(1);
    expect(await dataOf(ReadSmartFolderBookmarksByDate({ aisearchId: articles }))).toEqual([]);
    await dataOf(ArchiveBookmarkToAll([ids.plain], false));

    const memos = await create({ name: 'Memos', types: [2] });
    const order = async () => (await dataOf(getSmartFolders())).map((f) => f.idStr);
    expect(await order()).toEqual([articles, memos]);
    await dataOf(sortSmartFolders([memos, articles]));
    expect(await order()).toEqual([memos, articles]);

    await dataOf(deleteSmartFolder(articles));
    expect(await order()).toEqual([memos]);
    expect(await codeOfReply(ReadSmartFolderBookmarksByDate({ aisearchId: articles }))).toBe(-2004);
    await dataOf(deleteSmartFolder(memos));
  });

  it.each<[string, Partial<SmartFolderForm>, string[]]>([
    ['all types', {}, ['plain', 'article', 'memo']],
    ['plain pages', { types: [-3] }, ['plain']],
    ['both web kinds and memos', { types: [-2, -3, 2] }, ['plain', 'article', 'memo']],
    ['starred', { showStarTarget: 1 }, ['plain']],
    ['not starred', { showStarTarget: 2 }, ['article', 'memo']],
    ['keyword in any field', { keywords: [{ keyword: 'GARDEN', filterType: 0 }] }, ['memo']],
    ['keyword in a tag path', { keywords: [{ keyword: 'lang', filterType: 3 }] }, ['plain']],
    ['keyword in the address', { keywords: [{ keyword: 'blog.', filterType: 4 }] }, ['article']],
    ['keyword in the title', { keywords: [{ keyword: 'news', filterType: 5 }] }, ['plain']],
    ['keyword in the full text', { keywords: [{ keyword: 'tides', filterType: 6 }] }, ['article']],
    [
      'any of two keywords',
      {
        keywords: [
          { keyword: 'news', filterType: 5 },
          { keyword: 'tides', filterType: 6 },
        ],
        filterCondition: 0,
      },
      ['plain', 'article'],
    ],
    [
      'all of two keywords',
      {
        keywords: [
          { keyword: 'rust', filterType: 5 },
          { keyword: 'example.org', filterType: 4 },
        ],
        filterCondition: 1,
      },
      ['plain'],
    ],
    ['created within 7 days', { createTimeIntervalType: 1 }, ['plain', 'article', 'memo']],
    ['never opened', { showUnread: 1 }, ['plain', 'article', 'memo']],
    ['viewed', { showUnread: 2 }, []],
    ['without marks', { showMark: 2 }, ['plain', 'article', 'memo']],
  ])('previews the cards of a form: %s', async (_, fields, expected) => {
    expect(await previewed(fields)).toEqual(named(...expected));
  });

  it('answers only the newest of two quick previews', async () => {
    const older = previewSmartFolder(form({ types: [2] }));
    const newer = previewSmartFolder(form({ types: [-2] }));
    await expect(older).rejects.toSatisfy(isCancelled);
    expect(idsOf(await dataOf(newer))).toEqual([ids.article]);
  });

  it('shows a second user nothing of the first one’s smart folders and lets them change none', async () => {
    const owner = await signInNewUser('smart-owner');
    await saveCard({ type: 2, title: 'Private memo', content: 'secret' });
    const mine = await create({ name: 'Mine', types: [2] });
    await signInNewUser('smart-other');

    expect(await dataOf(getSmartFolders())).toEqual([]);
    expect(await dataOf(previewSmartFolder(form({ types: [2] })))).toEqual([]);
    for (const call of [
      () => ReadSmartFolderBookmarksByDate({ aisearchId: mine }),
      () => getSmartFolderArchivedCount(mine),
      () => renameSmartFolder(mine, 'Theirs'),
      () => updateSmartFolder(mine, form({ name: 'Theirs' })),
      () => sortSmartFolders([mine]),
      () => deleteSmartFolder(mine),
    ]) {
      expect(await codeOfReply(call())).toBe(-2004);
    }

    await signInAs(owner);
    expect(await listed(mine)).toMatchObject({ name: 'Mine', filters: '2' });
    expect(await dataOf(ReadSmartFolderBookmarksByDate({ aisearchId: mine }))).toHaveLength(1);
  });
});
