import { test, expect, type Page } from './fixtures';
import { addCard, importLinks, openList, seedVariety, signIn } from './library';

const list = (page: Page) => page.getByRole('list', { name: '卡片列表' });
const card = (page: Page, title: string) => page.getByRole('article', { name: title });

async function menuOn(page: Page, title: string, item: string) {
  await card(page, title).click({ button: 'right' });
  await page.getByRole('menuitem', { name: item, exact: true }).click();
}

async function chooseLayout(page: Page, label: string) {
  await page.getByRole('button', { name: /^布局/ }).click();
  await page.getByRole('menuitem', { name: label }).click();
}

test.describe('card list', () => {
  // Each case seeds a library through the service first; a busy machine needs the room.
  test.describe.configure({ timeout: 120_000 });

  test('a library of 2 000 cards scrolls to the end marker with only the rows in view in the page', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    test.setTimeout(240_000);
    await importLinks(serviceOrigin, freshToken, 2000);
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, '/all');
    const items = list(page).getByRole('listitem');
    await expect(items.first()).toBeVisible();
    const end = page.getByText('已到底部', { exact: true });
    const height = () => list(page).evaluate((el) => el.scrollHeight);
    let most = 0;
    // Scrolled with the wheel, as a person does: the cards imported a moment ago are still being
    // fetched in the background, and an idle list would be reloaded by the change poll.
    await list(page).hover();
    for (let step = 0; step < 200 && !(await end.isVisible()); step += 1) {
      const before = await height();
      await page.mouse.wheel(0, 20_000);
      await expect
        .poll(async () => (await end.isVisible()) || (await height()) > before, { timeout: 10_000 })
        .toBe(true);
      most = Math.max(most, await items.count());
    }
    await list(page).evaluate((el) => el.scrollTo(0, el.scrollHeight));
    await expect(end).toBeInViewport();
    // Two columns of tiles: a few rows on screen and a few above and below, never the library.
    expect(most).toBeGreaterThan(4);
    expect(most).toBeLessThan(40);
    await snapshot('card-list-end-marker');
  });

  test('every layout draws the cards', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await seedVariety(serviceOrigin, freshToken);
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, '/all');
    const layouts = [
      ['详细卡片', 'card', false],
      ['简洁卡片', 'card-simple', false],
      ['详细列表', 'list', true],
      ['简洁列表', 'list-simple', true],
      ['标题列表', 'list-simple-title', true],
    ] as const;
    for (const [label, key, columns] of layouts) {
      await chooseLayout(page, label);
      await expect(page.getByRole('button', { name: `布局: ${label}` })).toBeVisible();
      await expect(card(page, 'A parsed article about river deltas')).toBeVisible();
      await expect(card(page, 'Memo: call the library')).toBeVisible();
      await expect(page.getByRole('toolbar', { name: '排序' })).toHaveCount(columns ? 1 : 0);
      await snapshot(`card-list-${key}-light`);
    }
    // The small-screen end: no marker with fewer than 51 cards.
    await expect(page.getByText('已到底部')).toHaveCount(0);
  });

  test('the card menu stars, archives and deletes, and the list follows its route', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await seedVariety(serviceOrigin, freshToken);
    await addCard(serviceOrigin, freshToken, {
      title: 'Second starred note',
      type: 2,
      content: 'Also starred.',
      starTarget: true,
    });
    const starOf = (title: string) => card(page, title).getByRole('img', { name: '星标' });

    // On "/all" an unstarred card stays, without its star.
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, '/all');
    const article = 'A parsed article about river deltas';
    await expect(starOf(article)).toBeVisible();
    await menuOn(page, article, '星标');
    await expect(page.getByText('已取消星标')).toBeVisible();
    await expect(card(page, article)).toBeVisible();
    await expect(starOf(article)).toHaveCount(0);

    // On "/starred" it leaves.
    await openList(page, appOrigin, '/starred');
    await expect(card(page, 'Second starred note')).toBeVisible();
    await menuOn(page, 'Second starred note', '星标');
    await expect(card(page, 'Second starred note')).toHaveCount(0);

    // Archiving takes a card out of "/all".
    await openList(page, appOrigin, '/all');
    await menuOn(page, 'Plain link to a coffee guide', '归档');
    await expect(page.getByText('已归档', { exact: true }).first()).toBeVisible();
    await expect(card(page, 'Plain link to a coffee guide')).toHaveCount(0);

    // Delete asks; "Don't ask again." holds for the next one.
    await menuOn(page, 'Memo: call the library', '删除');
    const dialog = page.getByRole('dialog', { name: '删除卡片' });
    await expect(dialog).toContainText('Memo: call the library');
    await dialog.getByRole('checkbox', { name: '不再询问' }).check();
    await dialog.getByRole('button', { name: '删除' }).click();
    await expect(dialog).toBeHidden();
    await expect(card(page, 'Memo: call the library')).toHaveCount(0);

    await menuOn(page, 'Snippet from a paper on attention', '删除');
    await expect(card(page, 'Snippet from a paper on attention')).toHaveCount(0);
    await expect(page.getByRole('dialog', { name: '删除卡片' })).toHaveCount(0);
    expect(
      await page.evaluate(() => localStorage.getItem('vantu_mute_single_deletion_notification')),
    ).toBe('true');
  });

  test('filter, sort and layout survive a reload', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await seedVariety(serviceOrigin, freshToken);
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, '/all');
    await chooseLayout(page, '简洁列表');
    await page.getByRole('button', { name: /^排序/ }).click();
    await page.getByRole('menuitem', { name: '标题：A-Z' }).click();
    await page.getByRole('button', { name: '筛选' }).click();
    await page.getByRole('checkbox', { name: '速记' }).check();
    // Closing the popover applies the form.
    await page.getByRole('button', { name: '筛选' }).click();
    await expect(card(page, 'Memo: call the library')).toBeVisible();
    await expect(card(page, 'Plain link to a coffee guide')).toHaveCount(0);

    await page.reload();
    await expect(page.getByRole('button', { name: '布局: 简洁列表' })).toBeVisible();
    await expect(page.getByRole('button', { name: '排序: 标题：A-Z' })).toBeVisible();
    await expect(page.getByRole('button', { name: '已筛选' })).toBeVisible();
    await expect(card(page, 'Memo: call the library')).toBeVisible();
    await expect(card(page, 'Plain link to a coffee guide')).toHaveCount(0);
  });

  test('a dragged card lands in a folder and on Starred; the same drop again sends nothing', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await seedVariety(serviceOrigin, freshToken);
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, '/all');
    const updates: string[] = [];
    page.on('request', (request) => {
      if (request.url().includes('/v3/search_engine/update'))
        updates.push(request.postData() ?? '');
    });
    const sidebar = page.getByRole('navigation', { name: '我的收藏' });
    const memo = card(page, 'Memo: call the library');

    await memo.dragTo(sidebar.getByRole('treeitem', { name: 'Reading list' }));
    await expect.poll(() => updates.length).toBe(1);
    expect(updates[0]).toContain('groupId=');
    await expect(memo).toContainText('Reading list');

    await memo.dragTo(sidebar.getByRole('link', { name: /星标/ }));
    await expect.poll(() => updates.length).toBe(2);
    expect(updates[1]).toContain('starTarget=true');
    await expect(memo.getByRole('img', { name: '星标' })).toBeVisible();

    // Already there: nothing is sent.
    await memo.dragTo(sidebar.getByRole('treeitem', { name: 'Reading list' }));
    await memo.dragTo(sidebar.getByRole('link', { name: /星标/ }));
    await page.waitForTimeout(500);
    expect(updates).toHaveLength(2);
  });
});
