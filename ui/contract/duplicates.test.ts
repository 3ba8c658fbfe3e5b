import { beforeAll, describe, expect, it } from 'vitest';
import { ReadDupLinkDetectList } from '../client';
import { dataOf, idsOf, saveCard, signInNewUser } from './library';

describe('duplicates', () => {
  const ids: Record<string, string> = {};

  beforeAll(async () => {
    await signInNewUser('duplicates');
    const cards = {
      sameUrlA: { targetURL: 'https://example.com/twice', title: 'One' },
      sameUrlB: { targetURL: 'https://example.com/twice', title: 'Two' },
      sameTitleA: { targetURL: 'https://example.com/x', title: 'Echo' },
      sameTitleB: { targetURL: 'https://example.com/y', title: 'Echo' },
      single: { targetURL: 'https://example.com/z', title: 'Alone' },
    };
    for (const [name, fields] of Object.entries(cards)) {
      ids[name] = (await saveCard(fields)).userSearchEngineID;
    }
  });

  it.each([
    ['address', 0, ['sameUrlA', 'sameUrlB']],
    ['title', 1, ['sameTitleA', 'sameTitleB']],
  ] as const)('lists the cards that share an %s', async (_, type, expected) => {
    const found = idsOf(await dataOf(ReadDupLinkDetectList(type)));
    expect(found.sort()).toEqual(expected.map((name) => ids[name]).sort());
  });
});
