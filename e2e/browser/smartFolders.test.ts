import { test, expect, type Page } from "./fixtures";
import { addCard, api, signIn } from "./library";

const tree = (page: Page) => page.getByRole("tree", { name: "智能文件夹" });
const row = (page: Page, name: string) =>
  tree(page).getByRole("treeitem", { name });
const dialog = (page: Page, name = "创建智能文件夹") =>
  page.getByRole("dialog", { name });

interface SmartFolderReply {
  idStr: string;
  name: string;
  filters: string;
  articleState: number;
  showStarTarget: number;
  createTimeIntervalType: number;
  keywordList: { keyword: string; filterType: number }[];
}

test.describe("smart folders", () => {
  test.describe.configure({ timeout: 120_000 });

  test("a smart folder of starred articles saved this week with a word, previewed, saved and listed", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const article = (title: string, starTarget: boolean) =>
      addCard(serviceOrigin, freshToken, {
        title,
        targetURL: `https://example.org/${encodeURIComponent(title)}`,
        content: `<article><p>${title}</p></article>`,
        starTarget,
      });
    await article("Tides of the north sea", true);
    await article("Tides and moons", true);
    await article("Starred river article", true);
    await article("Unstarred tides article", false);
    await addCard(serviceOrigin, freshToken, {
      title: "Tides link without article",
      targetURL: "https://example.org/plain",
      starTarget: true,
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Tides memo",
      type: 2,
      content: "tides memo",
      starTarget: true,
    });
    await signIn(page, appOrigin, freshToken);

    await page.getByRole("button", { name: "新建智能文件夹" }).click();
    const form = dialog(page);
    const count = form.getByRole("button", { name: /个匹配/ });
    await expect(count).toHaveText("6 个匹配");

    // Articles only.
    await form.getByLabel("类型").click();
    await page.getByTitle("文章", { exact: true }).click();
    await page.keyboard.press("Escape");
    await expect(count).toHaveText("4 个匹配");

    // Starred, saved within 7 days.
    await form.getByLabel("条件").click();
    await page
      .getByRole("radiogroup", { name: "星标" })
      .getByText("已星标")
      .click();
    await expect(count).toHaveText("3 个匹配");
    await page
      .getByRole("radiogroup", { name: "收藏日期" })
      .getByText("7 天内")
      .click();
    await expect(count).toHaveText("3 个匹配");
    // A click outside closes the popover.
    await form.getByText("类型", { exact: true }).click();

    // Containing "tides".
    await form.getByRole("button", { name: "新增关键词" }).click();
    await form.getByRole("textbox", { name: "关键词" }).fill("tides");
    await expect(count).toHaveText("2 个匹配");
    // A second, blank row brings the keyword conditions and changes nothing.
    await form.getByRole("button", { name: "新增关键词" }).click();
    await expect(form.getByText("关键词条件")).toBeVisible();
    await expect(count).toHaveText("2 个匹配");

    // The preview page lists the matches.
    await count.click();
    const preview = page.getByRole("list", { name: "预览 2 个匹配" });
    await expect(preview.getByRole("listitem")).toHaveCount(2);
    await expect(preview).toContainText("Tides of the north sea");
    await expect(preview).toContainText("Tides and moons");
    await snapshot("smart-folder-preview");
    await form.getByRole("button", { name: "返回" }).last().click();

    // Save stays off until it has a name.
    const save = form.getByRole("button", { name: "保存" });
    await expect(save).toBeDisabled();
    await form
      .getByRole("textbox", { name: "名称" })
      .fill("  To read this week ");
    await snapshot("smart-folder-dialog");
    await save.click();
    await expect(dialog(page)).toHaveCount(0);

    const folders = await api<SmartFolderReply[]>(
      serviceOrigin,
      freshToken,
      "/v2/aisearch/list",
    );
    expect(folders).toHaveLength(1);
    expect(folders[0]).toMatchObject({
      name: "To read this week",
      filters: "0",
      articleState: 1,
      showStarTarget: 1,
      createTimeIntervalType: 1,
      keywordList: [{ keyword: "tides", filterType: 0 }],
    });

    // Its list holds exactly the matching cards.
    await row(page, "To read this week").click();
    await expect(page).toHaveURL(/\/smartfolder\?id=/);
    await expect(page.getByRole("heading", { name: "To read this week" })).toBeVisible();
    const cards = page
      .getByRole("list", { name: "卡片列表" })
      .getByRole("article");
    await expect(cards).toHaveCount(2);
    await expect(
      page.getByRole("article", { name: "Tides of the north sea" }),
    ).toBeVisible();
    await expect(
      page.getByRole("article", { name: "Tides and moons" }),
    ).toBeVisible();

    // Editing opens on the stored values.
    await row(page, "To read this week").click({ button: "right" });
    await page.getByRole("menuitem", { name: "编辑", exact: true }).click();
    const edit = dialog(page, "编辑");
    await expect(edit.getByRole("textbox", { name: "名称" })).toHaveValue(
      "To read this week",
    );
    await expect(edit.getByRole("textbox", { name: "关键词" })).toHaveValue(
      "tides",
    );
    await expect(edit.getByRole("button", { name: /个匹配/ })).toHaveText(
      "2 个匹配",
    );
    await page.emulateMedia({ colorScheme: "dark" });
    await snapshot("smart-folder-dialog-dark");
  });

  test("two smart folders reordered by dragging, renamed and deleted", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    for (const name of ["First", "Second"]) {
      await api(serviceOrigin, freshToken, "/v2/aisearch/new", {
        name,
        keywords: "[]",
        filters: "",
      });
    }
    const names = async () =>
      (
        await api<SmartFolderReply[]>(
          serviceOrigin,
          freshToken,
          "/v2/aisearch/list",
        )
      ).map((folder) => folder.name);
    await signIn(page, appOrigin, freshToken);
    await expect(tree(page).getByRole("treeitem")).toContainText([
      "First",
      "Second",
    ]);

    const target = row(page, "First");
    const box = await target.boundingBox();
    if (!box) throw new Error("First is not on screen");
    await row(page, "Second").dragTo(target, {
      targetPosition: { x: box.width / 2, y: 2 },
    });
    await expect(tree(page).getByRole("treeitem")).toContainText([
      "Second",
      "First",
    ]);
    await expect.poll(names).toEqual(["Second", "First"]);

    // Rename inline.
    await row(page, "First").click({ button: "right" });
    await page.getByRole("menuitem", { name: "重命名", exact: true }).click();
    const input = tree(page).getByRole("textbox");
    await input.fill("Later");
    await input.press("Enter");
    await expect(row(page, "Later")).toBeVisible();
    await expect.poll(names).toEqual(["Second", "Later"]);

    // An icon from the picker, stored on confirming.
    await row(page, "Second").click({ button: "right" });
    await page.getByRole("menuitem", { name: "更换图标", exact: true }).click();
    const picker = page.getByRole("dialog", { name: "更换图标" });
    await picker.getByRole("option").first().click();
    await picker.getByRole("button", { name: "确认" }).click();
    await expect
      .poll(async () => {
        const list = await api<(SmartFolderReply & { coverType?: number })[]>(
          serviceOrigin,
          freshToken,
          "/v2/aisearch/list",
        );
        return list.find((folder) => folder.name === "Second")?.coverType;
      })
      .toBe(1);

    // Deleting the one on screen moves to its neighbour above (it was last).
    await row(page, "Later").click();
    await row(page, "Later").click({ button: "right" });
    await page.getByRole("menuitem", { name: "删除", exact: true }).click();
    await page
      .getByRole("dialog", { name: "删除智能文件夹" })
      .getByRole("button", { name: "删除" })
      .click();
    await expect(row(page, "Later")).toHaveCount(0);
    const second = (
      await api<SmartFolderReply[]>(
        serviceOrigin,
        freshToken,
        "/v2/aisearch/list",
      )
    )[0];
    await expect(page).toHaveURL(`${appOrigin}/smartfolder?id=${second.idStr}`);
  });
});
