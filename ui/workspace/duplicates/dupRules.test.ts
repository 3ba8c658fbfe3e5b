import { describe, expect, it } from 'vitest';
import type { Card } from '../../model/wire';
import { selectForMe, type SelectChoice } from './dupRules';

const card = (
  id: string,
  url: string,
  title: string,
  created: string,
  extra: Partial<Card> = {},
): Card =>
  ({
    userSearchEngineID: id,
    targetURL: url,
    title,
    createTime: `2026-01-${created}T00:00:00:000Z`,
    markCount: 0,
    visitCount: 0,
    ...extra,
  }) as Card;

// Two links saved three times and twice; b3 is the newest of its group but annotated.
const list = [
  card('a1', 'https://a.org', 'A', '01'),
  card('a2', 'https://a.org', 'A again', '03', { visitCount: 2 }),
  card('a3', 'https://a.org', 'A', '02', { markCount: 1, visitCount: 1 }),
  card('b1', 'https://b.org', 'B', '01', { visitCount: 1 }),
  card('b3', 'https://b.org', 'B', '05', { markCount: 4 }),
  card('c1', 'https://c.org', 'C', '01'),
];

describe('select for me', () => {
  it.each<[string, SelectChoice, 0 | 1, string[]]>([
    ['unannotated, by address: the newest of each group stays', 1, 0, ['a1']],
    ['read, by address', 2, 0, ['a3']],
    ['all older, by address', 3, 0, ['a3', 'a1', 'b1']],
    ['all older, by title', 3, 1, ['a1', 'b1']],
  ])('%s', (_, choice, type, selected) => {
    expect(selectForMe(list, choice, type).map((item) => item.userSearchEngineID)).toEqual(
      selected,
    );
  });

  it('never selects an annotated card, and selects nothing without a group of two', () => {
    expect(selectForMe(list, 1, 0).some((item) => item.markCount > 0)).toBe(false);
    expect(selectForMe([list[0], list[3], list[5]], 3, 0)).toEqual([]);
  });
});
