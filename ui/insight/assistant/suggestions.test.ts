import { describe, expect, it } from 'vitest';
import { builtInPrompts } from './prompts';
import { emphasise, moveActive, suggestedQuestions } from './suggestions';

const questions = (list: { question: string; typed?: boolean }[]) =>
  list.map((entry) => (entry.typed ? `> ${entry.question}` : entry.question));

describe('suggested questions', () => {
  const translations = builtInPrompts('passage', 'en').filter((q) => q.startsWith('Translate'));

  it('without a question: built-in prompts in order when nothing was asked', () => {
    expect(questions(suggestedQuestions('passage', 'en', {}))).toEqual([
      ...builtInPrompts('passage', 'en'),
    ]);
  });

  it('without a question: the three most recent first, own questions and prompts alike', () => {
    const asked = { 'Why now?': 30, 'Write a reading note': 50, 'Who said it?': 10, Old: 5 };
    const list = questions(suggestedQuestions('passage', 'en', asked));
    expect(list.slice(0, 3)).toEqual(['Write a reading note', 'Why now?', 'Who said it?']);
    expect(list).not.toContain('Old');
    expect(list.slice(3)).toEqual(
      builtInPrompts('passage', 'en').filter((q) => q !== 'Write a reading note'),
    );
  });

  it.each([
    [
      'recent match is case-sensitive, prompts match in any case',
      'trans',
      {},
      ['> trans', ...translations],
    ],
    [
      'own question containing the text comes after the typed entry',
      'trans',
      { 'How to trans late?': 1 },
      ['> trans', 'How to trans late?', ...translations],
    ],
    [
      'a prompt asked before is listed once, as recent',
      'Translate',
      { 'Translate to Korean': 9 },
      [
        '> Translate',
        'Translate to Korean',
        'Translate to English',
        'Translate to German',
        ...translations.slice(2).filter((q) => q !== 'Translate to Korean'),
      ],
    ],
    ['nothing matches', 'zzz', {}, ['> zzz']],
  ])('%s', (_name, typed, asked, expected) => {
    expect(questions(suggestedQuestions('passage', 'en', asked, typed))).toEqual(expected);
  });

  it('article and passage modes have their own prompts in each language', () => {
    expect(suggestedQuestions('article', 'en', {})[0].question).toBe('Summarize');
    expect(suggestedQuestions('article', 'zh', {})[0].question).toBe('简单总结');
    expect(suggestedQuestions('passage', 'zh', {})[0].question).toBe('解释一下');
    expect(builtInPrompts('passage', 'en')).toHaveLength(19);
    expect(builtInPrompts('article', 'en')).toHaveLength(22);
    expect(builtInPrompts('passage', 'zh')).toHaveLength(14);
    expect(builtInPrompts('article', 'zh')).toHaveLength(16);
  });
});

describe('emphasis of the typed question', () => {
  it.each([
    ['no question', 'Explain', '', [['Explain', false]]],
    [
      'any case, every match',
      'Translate to trans',
      'TRANS',
      [
        ['Trans', true],
        ['late to ', false],
        ['trans', true],
      ],
    ],
    [
      'pattern characters are literal',
      'What (if) any?',
      '(if)',
      [
        ['What ', false],
        ['(if)', true],
        [' any?', false],
      ],
    ],
    [
      'a lone bracket',
      'a(b',
      '(',
      [
        ['a', false],
        ['(', true],
        ['b', false],
      ],
    ],
  ])('%s', (_name, text, typed, pieces) => {
    expect(emphasise(text, typed).map((piece) => [piece.text, piece.match])).toEqual(pieces);
  });
});

describe('moving the active entry', () => {
  it.each([
    [-1, 3, 'ArrowDown', 0],
    [-1, 3, 'ArrowUp', 2],
    [2, 3, 'ArrowDown', 0],
    [0, 3, 'ArrowUp', 2],
    [1, 3, 'ArrowDown', 2],
    [0, 0, 'ArrowDown', -1],
  ] as const)('from %i of %i with %s → %i', (active, count, key, next) => {
    expect(moveActive(active, count, key)).toBe(next);
  });
});
