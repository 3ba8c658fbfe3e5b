import { test, expect, type Page } from './fixtures';
import { addCard, api, openList, signIn } from './library';

const tree = (page: Page) => page.getByRole('tree', { name: '标签' });
const row = (page: Page, name: string) => tree(page).getByRole('treeitem', { name, exact: true });

async function menuOn(page: Page, name: string, item: string) {
  await row(page, name).click({ button: 'right' });
  await page.getByRole('menuitem', { name: item, exact: true }).click();
}

interface TagReply {
  tagList: { tagID: string; name: string; path: string; parentId: string }[];
}

test.describe('tags', () => {
  test.describe.configure({ timeout: 120_000 });

  test('nested tags typed in the editor, renamed, merged and dragged', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await addCard(serviceOrigin, freshToken, {
      title: 'First',
      targetURL: 'https://a.example/',
    });
    await addCard(serviceOrigin, freshToken, {
      title: 'Second',
      targetURL: 'https://b.example/',
      tags: ['Old'],
    });
    const tags = async () =>
      (await api<TagReply>(serviceOrigin, freshToken, '/v2/tag/list')).tagList;
    await signIn(page, appOrigin, freshToken);

    // Paths typed in the tag editor create the missing levels.
    await page.getByRole('article', { name: 'First' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: '标签', exact: true }).click();
    const editor = page.getByRole('dialog');
    const field = editor.getByRole('textbox', { name: '编辑标签' });
    await field.pressSequentially('Reading/Books');
    await field.press('Enter');
    await field.pressSequentially('Reading/Articles');
    await expect(editor.getByText('创建')).toBeVisible();
    await field.press('Enter');
    await editor.getByRole('button', { name: '确认' }).click();
    await expect(editor).toHaveCount(0);
    await expect
      .poll(async () => (await tags()).map((tag) => tag.path).sort())
      .toEqual(['Old', 'Reading', 'Reading/Articles', 'Reading/Books']);

    await page.goto(`${appOrigin}/tag?id=untagged`);
    await expect(row(page, 'Reading')).toBeVisible();
    await expect(row(page, 'Books')).toHaveAttribute('aria-level', '2');

    // Rename: a sibling's name is refused, another goes through.
    await row(page, 'Books').focus();
    await page.keyboard.press('F2');
    const input = tree(page).getByRole('textbox');
    await input.fill('Articles');
    await input.press('Enter');
    await expect(page.getByText('该标签已存在', { exact: true })).toBeVisible();
    await input.fill('Novels');
    await input.press('Enter');
    await expect(row(page, 'Novels')).toBeVisible();

    // Merge Old into Novels: the card tagged Old is under Novels now.
    await menuOn(page, 'Old', '合并到...');
    const finder = page.getByRole('textbox', { name: '搜索或创建' });
    await finder.fill('reading/nov');
    await page.getByRole('option', { name: 'Reading/Novels' }).click();
    await page.getByRole('button', { name: '合并' }).click();
    await expect(row(page, 'Old')).toHaveCount(0);
    await row(page, 'Novels').click();
    await expect(page.getByRole('article', { name: 'Second' })).toBeVisible();

    // Drag Articles onto Novels: it becomes its child.
    await row(page, 'Articles').dragTo(row(page, 'Novels'));
    await expect(row(page, 'Articles')).toHaveAttribute('aria-level', '3');
    await expect
      .poll(async () => (await tags()).find((tag) => tag.name === 'Articles')?.path)
      .toBe('Reading/Novels/Articles');

    await openList(page, appOrigin, '/tag?id=untagged');
    await snapshot('tags-sidebar');
    await page.emulateMedia({ colorScheme: 'dark' });
    await expect(page.locator('html')).toHaveClass(/\bdark\b/);
    await snapshot('tags-sidebar-dark');
  });

  test('deleting a tag with subtags announces them all and keeps the cards', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await addCard(serviceOrigin, freshToken, {
      title: 'Kept',
      targetURL: 'https://c.example/',
      tags: ['Top/One', 'Top/Two'],
    });
    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/tag?id=untagged`);
    await row(page, 'Top').focus();
    await page.keyboard.press('Delete');
    await expect(page.getByText('3 个标签（包含子标签）将被删除', { exact: false })).toBeVisible();
    await page.getByRole('button', { name: '删除', exact: true }).click();
    await expect(row(page, 'Top')).toHaveCount(0);
    await expect(page.getByRole('article', { name: 'Kept' })).toBeVisible();
  });
});
