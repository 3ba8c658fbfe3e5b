import { test, expect } from './fixtures';
import { api, openList, signIn } from './library';

test.describe('live list updates', () => {
  test('a card saved through the API link from outside the window appears in the open list within a second', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, '/inbox');
    const key = await api<string>(serviceOrigin, freshToken, '/user/createApiKey', {});
    // The list has loaded, and the change poll has taken its first look: only the socket can
    // bring the card in before the poll's next turn, 15 s away.
    await page.waitForTimeout(500);

    // A loopback page this service does not fetch: the card keeps the title it was saved with.
    const reply = await fetch(`${serviceOrigin}/c/api/save/${key}`, {
      method: 'POST',
      body: new URLSearchParams({ url: 'http://127.0.0.1:9/outside', title: 'Saved from outside the window' }),
    });
    expect(((await reply.json()) as { code: number }).code).toBe(200);
    await expect(page.getByText('Saved from outside the window')).toBeVisible({ timeout: 1000 });
    await snapshot('live-update-card-saved-elsewhere');
  });
});
