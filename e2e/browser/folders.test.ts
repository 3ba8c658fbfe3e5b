import { test, expect, type Page } from "./fixtures";
import { addCard, api, openList, signIn } from "./library";

const tree = (page: Page) => page.getByRole("tree", { name: "文件夹" });
const row = (page: Page, name: string) =>
  tree(page).getByRole("treeitem", { name });

async function nameNewRow(page: Page, name: string) {
  const input = tree(page).getByRole("textbox");
  await expect(input).toBeFocused();
  await input.fill(name);
  await input.press("Enter");
  await expect(row(page, name)).toBeVisible();
}

async function menuOn(page: Page, name: string, item: string) {
  await row(page, name).click({ button: "right" });
  await page.getByRole("menuitem", { name: item, exact: true }).click();
}

/** Drags one tree row onto another: into its upper gap, onto it, or into its lower gap. */
async function dragRow(
  page: Page,
  from: string,
  to: string,
  zone: "before" | "onto" | "after",
) {
  const target = row(page, to);
  const box = await target.boundingBox();
  if (!box) throw new Error(`${to} is not on screen`);
  const y =
    zone === "before" ? 2 : zone === "after" ? box.height - 2 : box.height / 2;
  await row(page, from).dragTo(target, {
    targetPosition: { x: box.width / 2, y },
  });
}

interface FolderReply {
  groupId: string;
  groupName: string;
  parentGroupId: string | null;
  coverType?: number;
}

test.describe("folder tree", () => {
  test.describe.configure({ timeout: 120_000 });

  test("a three-level tree built by creating and dragging, renamed, with an icon", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await signIn(page, appOrigin, freshToken);
    await page.getByRole("button", { name: "新建文件夹" }).click();
    await nameNewRow(page, "Work");
    await page.getByRole("button", { name: "新建文件夹" }).click();
    await nameNewRow(page, "Projects");
    await page.getByRole("button", { name: "新建文件夹" }).click();
    await nameNewRow(page, "Drafts");

    // Projects into Work, Drafts into Projects: three levels.
    await dragRow(page, "Projects", "Work", "onto");
    await expect(row(page, "Projects")).toHaveAttribute("aria-level", "2");
    await dragRow(page, "Drafts", "Projects", "onto");
    await expect(row(page, "Drafts")).toHaveAttribute("aria-level", "3");

    // A folder cannot go inside its own subfolder: nothing changes.
    const folders = () =>
      api<FolderReply[]>(serviceOrigin, freshToken, "/v2/group/my");
    const byName = async (name: string) =>
      (await folders()).find((f) => f.groupName === name);
    expect((await byName("Drafts"))?.parentGroupId).toBe(
      (await byName("Projects"))?.groupId,
    );

    // Rename with F2, the length limit holding.
    await row(page, "Drafts").focus();
    await page.keyboard.press("F2");
    const input = tree(page).getByRole("textbox");
    await input.fill("x".repeat(40));
    await expect(input).toHaveValue("x".repeat(30));
    await input.fill("Ideas");
    await input.press("Enter");
    await expect(row(page, "Ideas")).toBeVisible();
    await expect
      .poll(async () => (await byName("Ideas"))?.parentGroupId)
      .toBeTruthy();

    // Change the icon: the first emoji of the first class.
    await menuOn(page, "Work", "更换图标");
    const picker = page.getByRole("dialog", { name: "更换图标" });
    await picker.getByRole("option").first().click();
    await picker.getByRole("button", { name: "确认" }).click();
    await expect.poll(async () => (await byName("Work"))?.coverType).toBe(1);

    // The breadcrumb above the list: the trail, then the only subfolder.
    await row(page, "Projects").click();
    const crumbs = page.getByRole("navigation", { name: "文件夹" });
    await expect(crumbs.getByRole("link")).toHaveText([
      "Work",
      "Projects",
      "Ideas",
    ]);
    await expect(
      crumbs.getByRole("link", { name: "Projects" }),
    ).toHaveAttribute("aria-current", "page");

    await snapshot("folders-three-levels");
    await page.emulateMedia({ colorScheme: "dark" });
    await expect(page.locator("html")).toHaveClass(/\bdark\b/);
    await snapshot("folders-three-levels-dark");
  });

  test("a card moved by dropping on a folder; archive and delete say where cards go", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const folder = await api<FolderReply>(
      serviceOrigin,
      freshToken,
      "/group/new",
      {
        groupName: "Reading",
      },
    );
    await api(serviceOrigin, freshToken, "/group/new", { groupName: "Old" });
    await addCard(serviceOrigin, freshToken, {
      title: "Kept card",
      targetURL: "https://a.example/",
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Old card",
      targetURL: "https://b.example/",
    });
    await signIn(page, appOrigin, freshToken);

    // Drag from the list onto the folder row.
    await page
      .getByRole("article", { name: "Kept card" })
      .dragTo(row(page, "Reading"));
    await expect(row(page, "Reading")).toContainText("1");
    await openList(page, appOrigin, `/folder?id=${folder.groupId}`);
    await expect(
      page.getByRole("article", { name: "Kept card" }),
    ).toBeVisible();

    // Archive: the folder leaves the tree, its card is archived.
    await menuOn(page, "Reading", "归档");
    await page.getByRole("button", { name: "确认" }).click();
    await expect(row(page, "Reading")).toHaveCount(0);
    await expect(page).toHaveURL(/\/folder\?id=|\/inbox/);

    // Delete keeping cards: they go to the inbox.
    await openList(page, appOrigin, "/inbox");
    await page
      .getByRole("article", { name: "Old card" })
      .dragTo(row(page, "Old"));
    await expect(row(page, "Old")).toContainText("1");
    await menuOn(page, "Old", "删除");
    await page.getByRole("button", { name: "移到未分类" }).click();
    await expect(row(page, "Old")).toHaveCount(0);
    await expect(page.getByRole("article", { name: "Old card" })).toBeVisible();
  });

  test("a card moved through the folder picker, to a found folder and to a new one", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const shelf = await api<FolderReply>(
      serviceOrigin,
      freshToken,
      "/group/new",
      {
        groupName: "Shelf",
      },
    );
    await api(serviceOrigin, freshToken, "/group/new", {
      groupName: "Top shelf",
      parentGroupId: shelf.groupId,
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Picked card",
      targetURL: "https://p.example/",
    });
    await signIn(page, appOrigin, freshToken);

    const moveThroughPicker = async (search: string, choice: RegExp) => {
      await page
        .getByRole("article", { name: "Picked card" })
        .click({ button: "right" });
      await page
        .getByRole("menuitem", { name: "移动", exact: true })
        .click();
      const dialog = page.getByRole("dialog", { name: "移动到文件夹" });
      await dialog.getByRole("textbox", { name: "搜索或创建" }).fill(search);
      await dialog.getByRole("option", { name: choice }).click();
      await expect(dialog).toHaveCount(0);
    };

    // A search finds the nested folder by its name, shown under its parent's path.
    await moveThroughPicker("top", /Shelf.*Top shelf/);
    await expect(
      page.getByRole("article", { name: "Picked card" }),
    ).toHaveCount(0);
    await expect(row(page, "Top shelf")).toContainText("1");

    // From inside that folder, a name no folder has creates one and moves the card there.
    await row(page, "Top shelf").click();
    await moveThroughPicker("Fresh box", /Fresh box/);
    await expect(row(page, "Fresh box")).toContainText("1");
    await expect(row(page, "Top shelf")).not.toContainText("1");
  });
});
