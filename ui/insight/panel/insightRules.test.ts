import { describe, expect, it } from 'vitest';
import type { Insight } from '../../client';
import {
  generationFailure,
  ghostHighlights,
  hostOf,
  insightPanelState,
  insightSections,
  summaryOf,
} from './insightRules';

const insight = (fields: Partial<Insight>): Insight => ({ status: 3, ...fields }) as Insight;
const summary = { summary: 'In short.', qas: [{ q: 'Why?', a: 'Because.' }], isRead: false };

describe('insight panel state', () => {
  it.each([
    ['no reply yet', undefined, 'init'],
    ['never generated', insight({ status: 1 }), 'init'],
    ['not valid', insight({ status: 2 }), 'init'],
    ['being made', insight({ status: 0, summaryResult: 0, aiMarkResult: 0 }), 'pending'],
    ['summary pending', insight({ summaryResult: 0, aiMarkResult: 1 }), 'pending'],
    ['marks pending', insight({ summaryResult: 1, aiMarkResult: 0 }), 'pending'],
    ['invalid content', insight({ summaryResult: -2, aiMarkResult: 1 }), 'init'],
    ['both failed', insight({ summaryResult: -1, aiMarkResult: -1 }), 'init'],
    ['summary only', insight({ summaryResult: 1, aiMarkResult: -1 }), 'finished'],
    ['marks only', insight({ summaryResult: -3, aiMarkResult: 1 }), 'finished'],
    ['both done', insight({ summaryResult: 1, aiMarkResult: 1 }), 'finished'],
  ])('%s → %s', (_name, reply, state) => {
    expect(insightPanelState(reply)).toBe(state);
  });
});

describe('generation failure', () => {
  it.each([
    ['still pending', insight({ status: 0, summaryResult: 0 }), null],
    ['done', insight({ summaryResult: 1 }), null],
    ['invalid content', insight({ summaryResult: -2 }), 'wxnrclsb无效内容处理失败'],
    ['model failed', insight({ summaryResult: -1 }), 'fwqmqshzs服务器忙请稍后再试'],
    ['retries used up', insight({ summaryResult: -3 }), 'fwqmqshzs服务器忙请稍后再试'],
  ])('%s', (_name, reply, key) => {
    expect(generationFailure(reply)).toBe(key);
  });
});

describe('finished sections', () => {
  it.each([
    [
      'summary without ghost highlights',
      insight({ summaryResult: 1, aiMarkResult: -1, summary }),
      { quickRead: true, keyQuestions: true, ghostHighlights: false, feedback: true },
    ],
    [
      'ghost highlights without summary',
      insight({ summaryResult: -1, aiMarkResult: 1, summary: null }),
      { quickRead: false, keyQuestions: false, ghostHighlights: true, feedback: false },
    ],
    [
      'empty summary text',
      insight({ summaryResult: 1, aiMarkResult: 1, summary: { ...summary, summary: '' } }),
      { quickRead: false, keyQuestions: true, ghostHighlights: true, feedback: true },
    ],
  ])('%s', (_name, reply, sections) => {
    expect(insightSections(reply)).toEqual(sections);
  });

  it('reads questions without answers and drops malformed ones', () => {
    const reply = insight({ summary: { summary: 'S', qas: [{ q: 'Q' }, null, { a: 'A' }] } });
    expect(summaryOf(reply)?.qas).toEqual([{ q: 'Q', a: '' }]);
  });
});

describe('ghost highlights', () => {
  it('lists suggested and kept passages only, with reader ids', () => {
    const reply = insight({
      marks: [
        { markId: '1', sourceType: 1, text: 'suggested' },
        { markId: '2', sourceType: 2, text: 'kept' },
        { markId: '3', sourceType: 0, text: 'own' },
      ],
    });
    expect(ghostHighlights(reply).map((mark) => [mark.markID, mark.text])).toEqual([
      ['1', 'suggested'],
      ['2', 'kept'],
    ]);
  });

  it.each([
    ['https://news.example.org/a?b=1', 'news.example.org'],
    ['not an address', ''],
  ])('host of %s', (address, host) => {
    expect(hostOf(address)).toBe(host);
  });
});
