import { beforeAll, describe, expect, it } from 'vitest';
import {
  DeleteTag,
  ReadTags,
  UpdateTag,
  createTag,
  getBookmark,
  getRecentTags,
  mergeTags,
  moveTags,
  removeTags,
  sortTag,
  updateTagsForNameV2,
} from '../client';
import { linkedName, tagPath, type Card, type Tag } from '../model/records';
import { codeOfReply, dataOf, saveCard, signInAs, signInNewUser } from './library';

/** The tag list as the navigation reads it. */
const tagList = () => dataOf(ReadTags());

/** Ids of a tag's children (the top level for ""), in the tree's order. */
function childrenOf(tags: readonly Tag[], parentId: string): string[] {
  return tags
    .filter((tag) => tag.parentId === parentId)
    .sort((a, b) => a.rank - b.rank)
    .map((tag) => tag.tagID);
}

/** The full paths of a card's tags, as its detail shows them now. */
async function tagsOf(card: Card): Promise<string[]> {
  const { tags } = await dataOf(getBookmark(card.userSearchEngineID));
  return tags.map((tag) => tag.name ?? '').sort();
}

/** The new tag of a create reply: the one named like the path's last segment. */
async function newTag(path: string, parentId?: string): Promise<Tag> {
  const tags = await dataOf(createTag(path, parentId));
  return tags[tags.length - 1];
}

describe('tags', () => {
  beforeAll(async () => {
    await signInNewUser('tags');
    expect(await tagList()).toEqual({ tagList: [], hasNoTagEngineCount: 0 });
  });

  it('creates, renames, moves, sorts, merges and deletes tags, keeping the counts true', async () => {
    const path = await dataOf(createTag('Reading/Books'));
    expect(path.map((tag) => tag.name)).toEqual(['Reading', 'Books']);
    const [reading, books] = path;
    expect(reading.parentId).toBe('');
    expect(books.parentId).toBe(reading.tagID);
    const papers = await newTag('Papers', reading.tagID);
    expect(papers.parentId).toBe(reading.tagID);

    const novel = await saveCard({
      targetURL: 'https://example.com/n',
      tagsStr: ['Reading/Books'],
    });
    const study = await saveCard({
      targetURL: 'https://example.com/s',
      tagsStr: ['Reading/Papers'],
    });
    const loose = await saveCard({ targetURL: 'https://example.com/l' });
    let tags = (await tagList()).tagList;
    expect(childrenOf(tags, reading.tagID)).toEqual([books.tagID, papers.tagID]);
    expect(await tagList()).toMatchObject({ hasNoTagEngineCount: 1 });
    const counts = () =>
      tagList().then(({ tagList: all }) => all.map((t) => [t.name, t.bookmarkCount]));
    expect(await counts()).toEqual(
      expect.arrayContaining([
        ['Reading', 0],
        ['Books', 1],
        ['Papers', 1],
      ]),
    );
    // Newest first: the study card put Papers on last.
    expect((await dataOf(getRecentTags())).map((tag) => tag.tagID).slice(0, 2)).toEqual([
      papers.tagID,
      books.tagID,
    ]);

    await dataOf(UpdateTag(papers.tagID, 'Articles'));
    expect(await tagsOf(study)).toEqual(['Reading/Articles']);
    expect(await codeOfReply(UpdateTag(papers.tagID, 'Books'))).toBe(-1033);
    expect(await codeOfReply(createTag('Reading/Books'))).toBe(-1033);

    // To the top level (no new parent sent), then back under Reading, last.
    await dataOf(moveTags([papers.tagID]));
    tags = (await tagList()).tagList;
    expect(childrenOf(tags, '')).toEqual([reading.tagID, papers.tagID]);
    expect(tagPath(tags, papers.tagID)).toBe('Articles');
    expect(await tagsOf(study)).toEqual(['Articles']);
    await dataOf(moveTags([papers.tagID], reading.tagID));
    expect(childrenOf((await tagList()).tagList, reading.tagID)).toEqual([
      books.tagID,
      papers.tagID,
    ]);

    // First place, then after Articles again.
    await dataOf(sortTag({ sourceTagId: papers.tagID, targetParentId: reading.tagID }));
    expect(childrenOf((await tagList()).tagList, reading.tagID)).toEqual([
      papers.tagID,
      books.tagID,
    ]);
    await dataOf(
      sortTag({
        sourceTagId: papers.tagID,
        targetParentId: reading.tagID,
        targetPriorBrotherId: books.tagID,
      }),
    );
    expect(childrenOf((await tagList()).tagList, reading.tagID)).toEqual([
      books.tagID,
      papers.tagID,
    ]);

    await dataOf(mergeTags(books.tagID, [papers.tagID]));
    tags = (await tagList()).tagList;
    expect(tags.some((tag) => tag.tagID === papers.tagID)).toBe(false);
    expect(tags.find((tag) => tag.tagID === books.tagID)?.bookmarkCount).toBe(2);
    expect(await tagsOf(study)).toEqual(['Reading/Books']);

    await dataOf(DeleteTag(books.tagID));
    expect(await tagsOf(novel)).toEqual([]);
    expect(await tagList()).toMatchObject({ hasNoTagEngineCount: 3 });

    const other = await newTag('Other');
    await dataOf(removeTags([reading.tagID, other.tagID]));
    expect(await tagList()).toEqual({ tagList: [], hasNoTagEngineCount: 3 });
    expect(await tagsOf(loose)).toEqual([]);
  });

  it('drops empty segments of a typed path: a//b/ creates a and b under it', async () => {
    const path = await dataOf(createTag('a//b/'));
    expect(path.map((tag) => tag.name)).toEqual(['a', 'b']);
    const tags = (await tagList()).tagList;
    expect(tagPath(tags, path[1].tagID)).toBe('a/b');
    expect(tags.filter((tag) => tag.name === '')).toEqual([]);
  });

  it('adds tags to several cards without removing any when no tag is to be deleted', async () => {
    const first = await saveCard({ targetURL: 'https://example.com/b1', tagsStr: ['keep'] });
    const second = await saveCard({ targetURL: 'https://example.com/b2' });

    const { searchEngines } = await dataOf(
      updateTagsForNameV2({
        searchEngineIds: [first.userSearchEngineID, second.userSearchEngineID],
        deleteTagIds: [],
        addLinkedTagNames: [linkedName('batch/added')!],
      }),
    );

    expect(searchEngines.map((card) => card.tags.map((tag) => tag.name).sort())).toEqual(
      expect.arrayContaining([['batch/added', 'keep'], ['batch/added']]),
    );
    expect(await tagsOf(first)).toEqual(['batch/added', 'keep']);
    expect(await tagsOf(second)).toEqual(['batch/added']);
  });

  it('shows a second user nothing of the first one’s tags and lets them change none', async () => {
    const owner = await signInNewUser('tags-owner');
    const [mine] = await dataOf(createTag('Private'));
    const card = await saveCard({ targetURL: 'https://example.com/p', tagsStr: ['Private'] });
    await signInNewUser('tags-other');

    expect(await tagList()).toEqual({ tagList: [], hasNoTagEngineCount: 0 });
    expect(await dataOf(getRecentTags())).toEqual([]);
    expect(await codeOfReply(UpdateTag(mine.tagID, 'Mine'))).toBe(404);
    expect(await codeOfReply(DeleteTag(mine.tagID))).toBe(404);
    expect(await dataOf(removeTags([mine.tagID]))).toEqual({ changed: 0 });
    // Their own tag of the same name is a separate one.
    const [theirs] = await dataOf(createTag('Private'));
    expect(theirs.tagID).not.toBe(mine.tagID);

    await signInAs(owner);
    const tags = (await tagList()).tagList;
    expect(tags).toEqual([expect.objectContaining({ tagID: mine.tagID, name: 'Private' })]);
    expect(tags[0].bookmarkCount).toBe(1);
    expect(await tagsOf(card)).toEqual(['Private']);
  });
});
