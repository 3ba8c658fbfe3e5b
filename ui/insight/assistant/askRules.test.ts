import { describe, expect, it } from 'vitest';
import { SETTING_DEFAULTS } from '../../model/settings';
import {
  EMPTY_CONTEXT,
  IDLE,
  answerReducer,
  askSubject,
  cachedAnswerFor,
  copiedAnswer,
  descriptionWithAnswer,
  noteWithAnswer,
  recordAsked,
  type AnswerEvent,
  type AnswerState,
} from './askRules';

describe('what a question is asked about', () => {
  it.each([
    [
      'whole article: the card',
      { bookmarkId: 'c1', title: 'On Rivers', selectionText: 'All the text' },
      { collectId: 'c1' },
    ],
    [
      'selected passage: the text',
      { bookmarkId: 'c1', selectionText: 'A passage.' },
      { context: 'A passage.' },
    ],
    [
      'a mark: its text as a passage',
      { bookmarkId: 'c1', selectionText: 'Marked.', mark: { key: 'm1', noteText: '' } },
      { context: 'Marked.' },
    ],
  ])('%s', (_name, fields, subject) => {
    expect(askSubject({ ...EMPTY_CONTEXT, ...fields })).toEqual(subject);
  });

  it('records the time a question was asked in its mode only', () => {
    const options = SETTING_DEFAULTS.vantu_assistant_options;
    const article = recordAsked(options, 'article', 'Why?', 5);
    expect(article.custom_article_questions).toEqual({ 'Why?': 5 });
    expect(article.custom_paragraph_questions).toEqual({});
    expect(recordAsked(article, 'article', 'Why?', 9).custom_article_questions).toEqual({
      'Why?': 9,
    });
  });

  it.each([
    ['same passage and question', 'P', 'Q', 'cached'],
    ['other question', 'P', 'R', null],
    ['other passage', 'X', 'Q', null],
  ])('answer cache: %s', (_name, passage, question, answer) => {
    const cache = { selectionText: 'P', question: 'Q', request: {}, answer: 'cached' };
    expect(cachedAnswerFor(cache, passage, question)).toBe(answer);
    expect(cachedAnswerFor(null, passage, question)).toBeNull();
  });
});

describe('answer state', () => {
  const run = (events: AnswerEvent[], from: AnswerState = IDLE) =>
    events.reduce(answerReducer, from);
  const data = (text: string): AnswerEvent => ({ type: 'data', text });

  it.each<[string, AnswerEvent[], AnswerState]>([
    [
      'pieces join in order',
      [{ type: 'ask' }, data('A'), data('\n'), data('…')],
      {
        phase: 'running',
        answer: 'A\n…',
      },
    ],
    [
      'the end keeps the answer',
      [{ type: 'ask' }, data('Hi'), { type: 'end' }],
      {
        phase: 'done',
        answer: 'Hi',
      },
    ],
    [
      'pieces after the end are dropped',
      [{ type: 'ask' }, data('A'), { type: 'end' }, data('B')],
      {
        phase: 'done',
        answer: 'A',
      },
    ],
    [
      'pieces of a stopped stream after a reset are dropped',
      [{ type: 'ask' }, data('A'), { type: 'reset' }, data('B')],
      IDLE,
    ],
    [
      'asking again starts empty',
      [{ type: 'ask' }, data('A'), { type: 'end' }, { type: 'ask' }],
      {
        phase: 'running',
        answer: '',
      },
    ],
    [
      'a stored answer shows at once',
      [{ type: 'show', answer: 'Stored' }],
      {
        phase: 'done',
        answer: 'Stored',
      },
    ],
    ['an end while idle changes nothing', [{ type: 'end' }], IDLE],
  ])('%s', (_name, events, state) => {
    expect(run(events)).toEqual(state);
  });
});

describe('using an answer', () => {
  const base = { title: 'On Rivers', address: 'https://ex.org/r', question: 'Why?' };
  it.each([
    [
      'with context and address',
      { ...base, withContext: true },
      'On Rivers\nhttps://ex.org/r\n\nWhy?\n\nBecause.',
    ],
    [
      'with context, no address',
      { ...base, address: '', withContext: true },
      'On Rivers\n\nWhy?\n\nBecause.',
    ],
    ['without context', { ...base, withContext: false }, 'Because.'],
  ])('copy %s', (_name, options, text) => {
    expect(copiedAnswer('Because.', options)).toBe(text);
  });

  it.each([
    ['note', noteWithAnswer, 'Mine', 'Mine\nAnswer'],
    ['empty note', noteWithAnswer, '', 'Answer'],
    ['description', descriptionWithAnswer, 'About', 'About\n\nAnswer'],
    ['empty description', descriptionWithAnswer, '', 'Answer'],
  ])('adds to a %s', (_name, join, before, after) => {
    expect(join(before, 'Answer')).toBe(after);
  });
});
