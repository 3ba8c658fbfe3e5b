import { beforeAll, describe, expect, it } from 'vitest';
import {
  addArticleSite,
  createCustomAction,
  deleteArticleSite,
  getArticleSites,
  getCustomActions,
  getMailSettings,
  getUserGuides,
  onboarding,
  runCustomAction,
  sortCustomActions,
  updateMailSettings,
} from '../client';
import { dataOf, saveCard, signInNewUser } from './library';

describe('reader custom actions', () => {
  beforeAll(() => signInNewUser('actions'));

  it('creates, reorders and runs an action with the card values encoded', async () => {
    await dataOf(
      createCustomAction({ name: ' Search ', url: 'https://search.example/?q=[card_title]' }),
    );
    await dataOf(createCustomAction({ name: 'Archive', url: 'https://archive.example/[web_url]' }));
    const [search, archive] = await dataOf(getCustomActions());
    expect(search).toMatchObject({ name: 'Search' });
    expect(await sortCustomActions([archive!.id, search!.id])).toBe(true);
    expect((await dataOf(getCustomActions())).map((action) => action.name)).toEqual([
      'Archive',
      'Search',
    ]);

    const card = await saveCard({ targetURL: 'https://example.org/a?b=c', title: 'Fish & chips' });
    expect(await runCustomAction(search!.url, card.userSearchEngineID)).toBe(
      'https://search.example/?q=Fish%20%26%20chips',
    );
    expect(await runCustomAction(archive!.url, card.userSearchEngineID)).toBe(
      'https://archive.example/https%3A%2F%2Fexample.org%2Fa%3Fb%3Dc',
    );
  });
});

describe('parsing site lists', () => {
  beforeAll(() => signInNewUser('sites'));

  it('adds a typed domain to the always list and deletes it', async () => {
    await dataOf(addArticleSite({ type: 1, url: ' News.example.com ', allow: true }));
    const [site] = await dataOf(getArticleSites(true));
    expect(site).toMatchObject({ url: 'https://news.example.com', type: 1 });
    expect(await dataOf(getArticleSites(false))).toEqual([]);
    await dataOf(deleteArticleSite(site!.id));
    expect(await dataOf(getArticleSites(true))).toEqual([]);
  });
});

describe('e-mail saving', () => {
  beforeAll(() => signInNewUser('mail'));

  it('gives a personal prefix and keeps the default tags', async () => {
    const before = await dataOf(getMailSettings());
    expect(before).toMatchObject({ open: false, tags: [] });
    expect(before.mailBoxPrefix).toMatch(/^[a-z0-9]{10}$/);
    await dataOf(updateMailSettings({ open: true }));
    await dataOf(
      updateMailSettings({ linkedTagNames: [{ name: 'Mail', link: { name: 'Saved' } }] }),
    );
    expect(await dataOf(getMailSettings())).toMatchObject({
      open: true,
      mailBoxPrefix: before.mailBoxPrefix,
      tags: [{ name: 'Mail/Saved' }],
    });
  });
});

describe('onboarding and guides', () => {
  // No new set-up after signing in: the shared package's client reads the token on every call.
  beforeAll(() => signInNewUser('onboarding'));

  it('shows onboarding once and saves the recommended articles as cards', async () => {
    expect(await onboarding.getOnboardingState()).toEqual({ onboarding: true, startReading: true });
    const articles = await onboarding.getOnboardingArticles();
    expect(articles).toHaveLength(10);
    const ids = articles.map((article) => String(article.userSearchEngineID));
    await onboarding.saveRecommendArticles({ cardIds: ids });
    expect(await onboarding.getOnboardingState()).toEqual({
      onboarding: false,
      startReading: false,
    });
  });

  it('lists the web guides in the language asked for', async () => {
    const english = await dataOf(getUserGuides('en'));
    const chinese = await dataOf(getUserGuides('zh'));
    expect(english.guide[0]).toMatchObject({ catalog: 'Getting started', data: expect.any(Array) });
    expect(chinese.guide[0]).toMatchObject({ catalog: '快速上手', data: expect.any(Array) });
    expect(chinese.guide.length).toBe(english.guide.length);
  });
});
