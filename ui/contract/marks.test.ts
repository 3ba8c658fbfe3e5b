import { beforeAll, describe, expect, it } from 'vitest';
import {
  createMark,
  deleteMark,
  deleteMarks,
  exportMarksText,
  getBookmark,
  getCardContentWithMarks,
  getLatestMarkedBookmarks,
  getMark,
  getMarkCount,
  getMarks,
  getMarksByDate,
  updateMark,
  updateMarksColor,
  type MarkListFilters,
  type NewMark,
} from '../client';
import type { Card, Mark } from '../model/records';
import {
  codeOfReply,
  dataOf,
  idsOf,
  saveCard,
  signInAs,
  signInNewUser,
  succeeded,
} from './library';

/** A text mark over the first paragraph of a card, as the highlighter sends it. */
function textMark(card: Card, text: string, seq = 0, colorType: NewMark['colorType'] = 1): NewMark {
  return {
    cardId: card.userSearchEngineID,
    startParentIndex: 0,
    startParentTagName: 'P',
    startTextOffset: 0,
    endParentIndex: 0,
    endParentTagName: 'P',
    endTextOffset: text.length,
    text,
    seq,
    links: [],
    colorType,
    type: 0,
  };
}

/** Saves a mark and gives it in the reader's shape. */
const saveMark = async (mark: NewMark) => (await dataOf(createMark(mark))).mark;

const markIds = (marks: readonly Mark[]) => marks.map((mark) => mark.markID);

/** Ids of the marks the by-date list shows, newest first. */
const listed = async (filters: MarkListFilters & { lastMarkId?: string } = {}) =>
  markIds(await dataOf(getMarksByDate({ asc: false, ...filters })));

const markCountOf = async (card: Card) =>
  (await dataOf(getBookmark(card.userSearchEngineID))).markCount;

describe('marks', () => {
  let essay: Card;
  let memo: Card;

  beforeAll(async () => {
    await signInNewUser('marks');
    essay = await saveCard({
      targetURL: 'https://example.org/essay',
      title: 'An essay',
      content:
        '<p>Tides rise twice a day.</p><p>See <a href="https://example.org/moon">moon</a></p>',
    });
    memo = await saveCard({ type: 2, title: 'Garden', content: 'Water the roses' });
  });

  it('creates, lists, reads, recolours, annotates, exports and deletes marks', async () => {
    const first = await saveMark({
      ...textMark(essay, 'See moon', 1),
      startParentIndex: 1,
      endParentIndex: 1,
      links: ['https://example.org/moon'],
    });
    expect(first).toMatchObject({
      engineID: essay.userSearchEngineID,
      seq: 1,
      text: 'See moon',
      noteText: null,
      colorType: 1,
      links: ['https://example.org/moon'],
    });
    expect(first.markID).toMatch(/^\d{19}$/);
    const second = await saveMark(textMark(essay, 'Tides rise', 0, 2));
    const third = await saveMark(textMark(memo, 'Water', 0, 3));
    expect(await markCountOf(essay)).toBe(2);
    expect(await dataOf(getMarkCount())).toBe(3);

    // The reader gets its card's marks in their order within the card.
    const { marks } = await dataOf(getCardContentWithMarks(essay.userSearchEngineID));
    expect(markIds(marks)).toEqual([second.markID, first.markID]);

    const page = await succeeded(getMarksByDate({ asc: false }));
    expect(page).toMatchObject({ totalCounts: 3, pageCount: 1 });
    expect(markIds(page.data)).toEqual([third.markID, second.markID, first.markID]);
    expect(page.data[1]).toMatchObject({
      markID: second.markID,
      userSearchEngineID: essay.userSearchEngineID,
      seq: 0,
      searchEngine: {
        userSearchEngineID: essay.userSearchEngineID,
        targetURL: 'https://example.org/essay',
        title: 'An essay',
      },
    });
    expect(await listed({ engineID: memo.userSearchEngineID })).toEqual([third.markID]);
    // The cursor continues strictly after the given mark.
    expect(await listed({ lastMarkId: third.markID })).toEqual([second.markID, first.markID]);
    expect(
      markIds(await dataOf(getMarks({ asc: true, orderType: 4, page: 1, filters: [0] }))),
    ).toEqual([first.markID, second.markID]);

    expect(idsOf(await dataOf(getLatestMarkedBookmarks()))).toEqual([
      memo.userSearchEngineID,
      essay.userSearchEngineID,
    ]);

    await dataOf(
      updateMark({ markID: second.markID, colorType: 4, sourceType: 2, noteText: 'why' }),
    );
    expect(await dataOf(getMark(second.markID))).toMatchObject({
      markID: second.markID,
      colorType: 4,
      sourceType: 2,
      noteText: 'why',
      searchEngine: { userSearchEngineID: essay.userSearchEngineID },
    });
    // A colour change without a note keeps the note.
    await dataOf(updateMark({ markID: second.markID, colorType: 5, sourceType: 2 }));
    expect(await dataOf(getMark(second.markID))).toMatchObject({ colorType: 5, noteText: 'why' });
    expect(await codeOfReply(updateMark({ ...second, noteText: 'n'.repeat(8001) }))).toBe(-3000);
    expect(await codeOfReply(createMark(textMark(essay, 't'.repeat(8001))))).toBe(-3000);

    await dataOf(updateMarksColor([first.markID, third.markID], 3));
    expect((await listed({ colorTypes: [3] })).sort()).toEqual([first.markID, third.markID].sort());
    expect(await listed({ keyword: 'why' })).toEqual([second.markID]);

    const pair = [second.markID, first.markID];
    expect(await dataOf(exportMarksText(pair, 'text'))).toBe('Tides rise\nwhy\n\nSee moon');
    expect(await dataOf(exportMarksText(pair, 'md'))).toBe('> Tides rise\n\nwhy\n\n> See moon');
    expect(await dataOf(exportMarksText(pair, 'html'))).toBe(
      '<blockquote>Tides rise</blockquote><p>why</p>\n<blockquote>See moon</blockquote>',
    );

    await dataOf(deleteMark(first.markID));
    expect(await codeOfReply(getMark(first.markID))).toBe(404);
    expect(await markCountOf(essay)).toBe(1);
    await dataOf(deleteMarks([second.markID, third.markID]));
    expect(await markCountOf(essay)).toBe(0);
    expect(await markCountOf(memo)).toBe(0);
    expect(await dataOf(getMarkCount())).toBe(0);
  });

  it.each([
    ['by date', () => getMarksByDate({ asc: false, keyword: 'matches nothing' })],
    ['in another order', () => getMarks({ asc: false, orderType: 3, page: 1, keyword: 'nothing' })],
  ])('reads an empty mark list %s as no marks and a total of 0', async (_, read) => {
    expect(await succeeded(read())).toMatchObject({ data: [], totalCounts: 0 });
  });

  it('shows a second user nothing of the first one’s marks and lets them change none', async () => {
    const owner = await signInNewUser('marks-owner');
    const card = await saveCard({ type: 2, title: 'Private', content: 'secret words' });
    const mark = await saveMark(textMark(card, 'secret'));
    await signInNewUser('marks-other');

    expect(await succeeded(getMarksByDate({ asc: false }))).toMatchObject({
      data: [],
      totalCounts: 0,
    });
    expect(await dataOf(getMarkCount())).toBe(0);
    expect(await dataOf(getLatestMarkedBookmarks())).toEqual([]);
    expect(await codeOfReply(getMark(mark.markID))).toBe(404);
    expect(await codeOfReply(createMark(textMark(card, 'mine')))).toBe(404);
    expect(await codeOfReply(deleteMark(mark.markID))).toBe(404);
    await dataOf(updateMarksColor([mark.markID], 4));
    await dataOf(deleteMarks([mark.markID]));
    expect(await dataOf(exportMarksText([mark.markID], 'text'))).toBe('');

    await signInAs(owner);
    expect(await dataOf(getMark(mark.markID))).toMatchObject({ markID: mark.markID, colorType: 1 });
    expect(await markCountOf(card)).toBe(1);
  });
});
