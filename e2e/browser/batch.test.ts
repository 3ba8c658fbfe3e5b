import { test, expect, type Page } from './fixtures';
import { addCard, addFolder, api, importLinks, openList, signIn } from './library';

const list = (page: Page) => page.getByRole('list', { name: '卡片列表' });
const card = (page: Page, title: string) => page.getByRole('article', { name: title });
const toolbar = (page: Page) => page.getByRole('toolbar', { name: '批量操作' });

/** Opens the batch menu and picks an item. */
async function batchMenu(page: Page, item: string) {
  await toolbar(page).getByRole('button', { name: '批量操作' }).click();
  await page.getByRole('menuitem', { name: item, exact: true }).click();
}

/** Scrolls the list to its end marker, so every page has arrived. */
async function scrollToEnd(page: Page) {
  const end = page.getByText('已到底部', { exact: true });
  await list(page).hover();
  for (let step = 0; step < 100 && !(await end.isVisible()); step += 1) {
    await page.mouse.wheel(0, 20_000);
    await page.waitForTimeout(100);
  }
  await expect(end).toBeVisible();
}

/** Ticks select-all (entering batch mode first if needed) and loads every page of the view. */
async function selectEverything(page: Page, title: string, count: number) {
  if (!(await toolbar(page).isVisible())) {
    await list(page).getByRole('article').first().click({ button: 'right' });
    await page.getByRole('menuitem', { name: '选择', exact: true }).click();
  }
  await toolbar(page).getByRole('checkbox').check();
  await expect(toolbar(page).getByText(title, { exact: true })).toBeVisible();
  await scrollToEnd(page);
  await expect(toolbar(page).getByText(`已选择 ${count} 项`, { exact: true })).toBeVisible();
}

async function pickFolder(page: Page, title: string, folder: string) {
  const dialog = page.getByRole('dialog', { name: title });
  await dialog.getByRole('textbox', { name: '选择文件夹' }).fill(folder);
  await dialog.getByRole('option', { name: new RegExp(folder) }).click();
  await expect(dialog).toHaveCount(0);
}

interface Folder {
  groupId: string;
  size: number;
}

test.describe('batch operations', () => {
  test.describe.configure({ timeout: 240_000 });

  test('a 500-card view is tagged, moved, archived and restored in a few batch steps', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await importLinks(serviceOrigin, freshToken, 500);
    const folderId = await addFolder(serviceOrigin, freshToken, 'Cleanup');
    const folderSize = async () =>
      (await api<Folder[]>(serviceOrigin, freshToken, '/v2/group/my')).find(
        (folder) => folder.groupId === folderId,
      )?.size;
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, '/all');
    await expect(list(page).getByRole('article').first()).toBeVisible();

    // Select-all before the view is loaded says the rest join while scrolling.
    await list(page).getByRole('article').first().click({ button: 'right' });
    await page.getByRole('menuitem', { name: '选择', exact: true }).click();
    await toolbar(page).getByRole('checkbox').check();
    await expect(page.getByText('滚动列表将自动加载并选择更多', { exact: false })).toBeVisible();
    await selectEverything(page, '全部', 500);
    await snapshot('batch-toolbar-light');

    // Tag: every selected card gets the tag, in one request.
    await batchMenu(page, '标签');
    const editor = page.getByRole('dialog');
    const field = editor.getByRole('textbox', { name: '批量添加标签' });
    await field.pressSequentially('Later');
    await field.press('Enter');
    await editor.getByRole('button', { name: '确认' }).click();
    await expect(editor).toHaveCount(0);
    await expect
      .poll(async () => {
        const reply = await api<{ tagList: { path: string; bookmarkCount: number }[] }>(
          serviceOrigin,
          freshToken,
          '/v2/tag/list',
        );
        return reply.tagList.find((tag) => tag.path === 'Later')?.bookmarkCount;
      })
      .toBe(500);

    // Move: on "All" the cards stay, now in the folder.
    await selectEverything(page, '全部', 500);
    await batchMenu(page, '移动');
    await pickFolder(page, '移动到...', 'Cleanup');
    await expect.poll(folderSize).toBe(500);
    await expect(list(page).getByRole('article').first()).toContainText('Cleanup');

    // Archive: after the confirmation the cards leave the library; batch mode stays.
    await selectEverything(page, '全部', 500);
    await batchMenu(page, '归档');
    await page.getByRole('dialog', { name: '归档卡片' }).getByRole('button', { name: '确认' }).click();
    await expect(page.getByText('暂无内容', { exact: true })).toBeVisible();
    await expect(toolbar(page)).toBeVisible();
    await expect
      .poll(() => api<number>(serviceOrigin, freshToken, '/search_engine/my/archive/count'))
      .toBe(500);

    // Restore from the archive into the folder.
    await page.goto(`${appOrigin}/archive/all`);
    const allArchived = page.getByRole('link', { name: /全部归档/ });
    await expect(allArchived).toHaveText(/全部归档\s*500$/);
    await snapshot('archive-all-light');
    await selectEverything(page, '全部归档', 500);
    await batchMenu(page, '恢复到...');
    // The toast shows for a second: watched from before the choice, so a slow
    // dialog close cannot hide it.
    const restored = page.getByText('已恢复到 Cleanup', { exact: true }).waitFor();
    await pickFolder(page, '恢复到...', 'Cleanup');
    await restored;
    await expect(page.getByText('暂无内容', { exact: true })).toBeVisible();
    await expect(allArchived).toHaveText(/全部归档\s*0$/);
    await expect.poll(folderSize).toBe(500);
  });

  test('a deleted batch is found in Recently Deleted, partly restored and the rest deleted for good', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const titles = ['Keep one', 'Keep two', 'Gone one', 'Gone two', 'Untouched'];
    for (const title of titles) {
      await addCard(serviceOrigin, freshToken, { title, targetURL: `https://x.example/${title}` });
    }
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, '/all');

    // Batch mode ends with "Exit Batch Edit" and when the list is left, selection and all.
    const untouched = card(page, 'Untouched').getByRole('checkbox', { name: '选择' });
    await untouched.check();
    await toolbar(page).getByRole('button', { name: '退出批量编辑' }).click();
    await expect(toolbar(page)).toHaveCount(0);
    await expect(untouched).not.toBeChecked();
    await untouched.check();
    await page.getByRole('link', { name: /^星标/ }).click();
    await expect(toolbar(page)).toHaveCount(0);
    await page.getByRole('link', { name: /^全部/ }).click();
    await expect(card(page, 'Untouched')).toBeVisible();
    await expect(toolbar(page)).toHaveCount(0);
    await expect(untouched).not.toBeChecked();

    for (const title of titles.slice(0, 4)) {
      await card(page, title).getByRole('checkbox', { name: '选择' }).check();
    }
    await expect(toolbar(page).getByText('已选择 4 项', { exact: true })).toBeVisible();
    await batchMenu(page, '删除');
    const confirm = page.getByRole('dialog', { name: '删除卡片' });
    await expect(confirm).toContainText('确定要删除 4 张卡片吗？');
    await confirm.getByRole('button', { name: '删除' }).click();
    await expect(card(page, 'Keep one')).toHaveCount(0);
    await expect(card(page, 'Untouched')).toBeVisible();

    await page.goto(`${appOrigin}/settings/deleted`);
    const bin = page.getByRole('region', { name: '最近删除' });
    await expect(bin.getByText('回收站中超过 30 天的卡片将被自动删除。')).toBeVisible();
    for (const title of titles.slice(0, 4)) await expect(card(page, title)).toBeVisible();

    // Restore part: select two, restore them to the inbox.
    await card(page, 'Keep one').click({ button: 'right' });
    await page.getByRole('menuitem', { name: '选择', exact: true }).click();
    await card(page, 'Keep two').click();
    await expect(bin.getByText('已选择 2 项', { exact: true })).toBeVisible();
    await snapshot('recycle-bin-batch-light');
    await bin.getByRole('button', { name: '恢复到未分类' }).click();
    await expect(page.getByText('已恢复到未分类', { exact: true })).toBeVisible();
    await expect(card(page, 'Keep one')).toHaveCount(0);

    // The rest go for good.
    await card(page, 'Gone one').click({ button: 'right' });
    await page.getByRole('menuitem', { name: '选择', exact: true }).click();
    await card(page, 'Gone two').click();
    await bin.getByRole('button', { name: '永久删除' }).click();
    const forGood = page.getByRole('dialog', { name: '永久删除' });
    await expect(forGood).toContainText('永久删除 2 张卡片？');
    await forGood.getByRole('button', { name: '删除' }).click();
    await expect(bin.getByText('没有最近删除的内容').first()).toBeVisible();

    await openList(page, appOrigin, '/inbox');
    await expect(card(page, 'Keep one')).toBeVisible();
    await expect(card(page, 'Keep two')).toBeVisible();
    await expect(card(page, 'Gone one')).toHaveCount(0);
  });

  test('the visit history lists opened cards newest first', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const ids: string[] = [];
    for (const title of ['First opened', 'Second opened', 'Third opened']) {
      ids.push(await addCard(serviceOrigin, freshToken, { title, targetURL: `https://v.example/${title}` }));
    }
    await addCard(serviceOrigin, freshToken, { title: 'Never opened', targetURL: 'https://v.example/n' });
    for (const id of ids) {
      await api(serviceOrigin, freshToken, `/bookmarks/visit/${id}`, {});
      // Visits a moment apart, so their order is certain.
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    await signIn(page, appOrigin, freshToken);
    await page.getByRole('button', { name: '访问历史' }).click();
    const history = page.getByRole('list', { name: 'Vantu 历史' });
    const newestFirst = ['Third opened', 'Second opened', 'First opened'];
    await expect(history.getByRole('listitem')).toHaveText(newestFirst);
    await snapshot('history-popover-light');
    await page.evaluate(() => localStorage.setItem('theme', 'dark'));
    await page.reload();
    await page.getByRole('button', { name: '访问历史' }).click();
    await expect(history.getByRole('listitem')).toHaveText(newestFirst);
    await snapshot('history-popover-dark');
  });
});
