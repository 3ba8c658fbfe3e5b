import { beforeAll, describe, expect, it } from 'vitest';
import {
  generateInsight,
  getInsight,
  getMoreQas,
  getPreferredAILanguage,
  rateInsight,
  readSummary,
  updatePreferredAILanguage,
  type Insight,
} from '../client';
import { InsightStatus } from '../model/enums';
import type { Card } from '../model/records';
import { codeOfReply, dataOf, saveCard, signInNewUser } from './library';

const article = [
  '<h2>Why tides rise</h2>',
  '<p>Tides rise because the moon pulls on the ocean. The pull of the moon is strongest on the side of the earth facing it.</p>',
  '<p>The sun pulls on the ocean too, more weakly. When sun and moon line up, tides rise higher than usual.</p>',
  '<h2>Living with tides</h2>',
  '<p>Harbours are built where tides are gentle. Fishers plan their days around the tide tables of the harbour.</p>',
].join('');

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** Polls the insight as the reader does (faster) until it is generated. */
async function generated(cardId: string): Promise<Insight> {
  for (let i = 0; i < 200; i += 1) {
    const insight = await dataOf(getInsight(cardId));
    if (insight.status === InsightStatus.Generated) return insight;
    await sleep(25);
  }
  throw new Error('the insight was never generated');
}

describe('insight', () => {
  let card: Card;

  beforeAll(async () => {
    await signInNewUser('insight');
    card = await saveCard({
      targetURL: 'https://example.org/tides',
      title: 'Tides',
      content: article,
    });
  });

  it('generates in the background and is then polled to Generated', async () => {
    const id = card.userSearchEngineID;
    await dataOf(generateInsight(id));
    const insight = await generated(id);
    expect(insight).toMatchObject({ summaryResult: 1, aiMarkResult: 1, rate: 0, isRead: false });
    expect(insight.summary).toMatchObject({
      qas: [{ q: 'What does the article say about “Why tides rise”?' }, expect.anything()],
    });
    expect(insight.marks?.length).toBeGreaterThan(0);
    expect(insight.marks?.every((mark) => mark.sourceType === 1)).toBe(true);
    expect((await dataOf(getMoreQas(id))).length).toBeGreaterThan(0);

    await dataOf(readSummary(id));
    await dataOf(rateInsight(id, 1));
    expect(await dataOf(getInsight(id))).toMatchObject({ isRead: true, rate: 1 });
    await dataOf(rateInsight(id));
    expect((await dataOf(getInsight(id))).rate).toBe(0);
  });

  it('refuses short content with -1050 and keeps the chosen language', async () => {
    const short = await saveCard({ targetURL: 'https://example.org/s', content: '<p>Short.</p>' });
    expect(await codeOfReply(generateInsight(short.userSearchEngineID))).toBe(-1050);
    expect(await dataOf(getPreferredAILanguage())).toBe('English');
    await dataOf(updatePreferredAILanguage('Simplified Chinese'));
    expect(await dataOf(getPreferredAILanguage())).toBe('Simplified Chinese');
    expect(await codeOfReply(updatePreferredAILanguage('Elvish'))).toBe(400);
  });
});
