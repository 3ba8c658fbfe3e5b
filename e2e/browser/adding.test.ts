import { test, expect, type Page } from "./fixtures";
import { addCard, addFolder, api, openList, signIn } from "./library";
import { servePage } from "./staticServer";

const ARTICLE = `<!doctype html><html><head><title>Tides of the Northern Sea</title>
<meta name="description" content="How the moon moves the water along the coast."></head>
<body><article><h1>Tides of the Northern Sea</h1>
${"<p>The tide rises twice a day along the northern coast, pulled by the moon and the sun. Fishermen plan their days around it and read the water as others read a clock.</p>".repeat(8)}
</article></body></html>`;


/** An 8 × 8 blue PNG. */
const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEUlEQVR4nGOQqziBFTEMLQkABkZXgRDDjAEAAAAASUVORK5CYII=",
  "base64",
);

const cards = (page: Page) => page.getByRole("list", { name: "卡片列表" });
const card = (page: Page, text: string | RegExp) =>
  cards(page).getByRole("listitem").filter({ hasText: text });

async function addMenu(page: Page, item: string) {
  await page.getByRole("button", { name: "添加", exact: true }).hover();
  await page.getByRole("menuitem", { name: item }).click();
}

interface CardReply {
  userSearchEngineID: string;
  title: string;
  type: number;
  groupId: string;
  cover: string;
  resourceURL?: string;
  resourceUrl?: string;
}

test.describe("adding cards", () => {
  test.describe.configure({ timeout: 120_000 });

  test("a link becomes an article card; a memo is saved; the memo length rule holds", async ({
    page,
    appOrigin,
    freshToken,
    snapshot,
  }) => {
    const site = await servePage(ARTICLE);
    try {
      await signIn(page, appOrigin, freshToken);
      await addMenu(page, "添加链接");
      const dialog = page.getByRole("dialog", { name: "添加链接" });
      const field = dialog.getByRole("textbox", { name: "输入 URL" });
      await expect(field).toBeFocused();
      await field.fill("no address here");
      await expect(
        dialog.getByRole("button", { name: "保存", exact: true }),
      ).toBeDisabled();
      await field.fill(`${site.origin}/tides`);
      await field.press("Enter");
      await expect(dialog).toBeHidden();
      const saved = page.getByRole("status").filter({ hasText: "已保存" });
      await expect(saved.getByRole("button", { name: "编辑" })).toBeVisible();
      // Saved as "Webpage: host" and processing, then the service's reading replaces it.
      await expect(card(page, "Tides of the Northern Sea")).toBeVisible({
        timeout: 30_000,
      });
      await expect(card(page, "Tides of the Northern Sea")).not.toContainText(
        "处理中",
      );

      await addMenu(page, "新建速记");
      const memo = page.getByRole("dialog", { name: "新建速记" });
      const text = memo.getByRole("textbox", { name: "新建速记" });
      await text.fill("x".repeat(3001));
      await expect(page.getByText("请输入少于 3000 字的内容")).toBeVisible();
      await expect(memo.getByRole("button", { name: "完成" })).toBeDisabled();
      // Escape with text asks first; focusing the text again takes the question back.
      await text.fill("Lighthouse keepers log the tide at dawn");
      await expect(page.getByText("请输入少于 3000 字的内容")).toBeHidden();
      await text.press("Escape");
      await expect(
        memo.getByRole("button", { name: "放弃编辑" }),
      ).toBeVisible();
      await text.press("Tab");
      await text.click();
      await expect(memo.getByRole("button", { name: "取消" })).toBeVisible();
      await snapshot("add-memo");
      await memo.getByRole("button", { name: "完成" }).click();
      await expect(memo).toBeHidden();
      await expect(
        card(page, "Lighthouse keepers log the tide at dawn"),
      ).toBeVisible();
    } finally {
      site.server.close();
    }
  });

  test("an image and a 5 MB file upload with progress; a running upload can be cancelled", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await signIn(page, appOrigin, freshToken);
    const choose = async (file: {
      name: string;
      mimeType: string;
      buffer: Buffer;
    }) => {
      const chooser = page.waitForEvent("filechooser");
      await addMenu(page, "上传图片 / 文件");
      await (await chooser).setFiles(file);
    };

    await choose({ name: "harbour.png", mimeType: "image/png", buffer: PNG });
    await expect(card(page, "harbour.png")).toBeVisible();

    // A slow upload shows its progress; Cancel stops it and nothing is saved.
    const big = Buffer.alloc(5 * 1024 * 1024, 7);
    await page.route("**/*", async (route) => {
      if (
        route.request().method() === "POST" &&
        route.request().postDataBuffer()?.length
      ) {
        const size = route.request().postDataBuffer()?.length ?? 0;
        if (size > 4 * 1024 * 1024)
          await new Promise((resolve) => setTimeout(resolve, 1500));
      }
      await route.continue();
    });
    await choose({
      name: "charts-cancelled.pdf",
      mimeType: "application/pdf",
      buffer: big,
    });
    const uploading = page
      .getByRole("dialog")
      .filter({ hasText: "正在保存 charts-cancelled.pdf" });
    await expect(uploading.getByRole("progressbar")).toBeVisible();
    await uploading.getByRole("button", { name: "取消" }).click();
    await expect(uploading).toBeHidden();

    await choose({
      name: "charts.pdf",
      mimeType: "application/pdf",
      buffer: big,
    });
    await expect(card(page, "charts.pdf")).toBeVisible({ timeout: 30_000 });
    const saved = await api<CardReply[]>(
      serviceOrigin,
      freshToken,
      "/v2/search_engine/my?page=1",
    );
    const titles = saved.map((item) => item.title);
    expect(titles).toContain("charts.pdf");
    expect(titles).not.toContain("charts-cancelled.pdf");
    expect(saved.find((item) => item.title === "harbour.png")?.type).toBe(3);
    expect(saved.find((item) => item.title === "charts.pdf")?.type).toBe(6);
  });

  test("the edit dialog changes title, cover and folder", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const folderId = await addFolder(serviceOrigin, freshToken, "Coastlines");
    const id = await addCard(serviceOrigin, freshToken, {
      title: "Old title",
      targetURL: "https://example.org/coast",
    });
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, "/all");
    await card(page, "Old title").click({ button: "right" });
    await page.getByRole("menuitem", { name: "编辑信息" }).click();
    const dialog = page.getByRole("dialog");
    await expect(dialog.getByText("编辑信息")).toBeVisible();
    await snapshot("edit-dialog");

    // A title of spaces is refused.
    const title = dialog.getByRole("textbox", { name: "标题" });
    await title.fill("   ");
    await dialog.getByRole("button", { name: "保存", exact: true }).click();
    await expect(page.getByText("标题不能为空")).toBeVisible();
    await title.fill("Charting the coast");

    // The cover page: an uploaded image becomes the cover.
    await dialog.getByRole("button", { name: "封面图" }).click();
    const chooser = page.waitForEvent("filechooser");
    await dialog.getByRole("button", { name: "或上传" }).click();
    await (
      await chooser
    ).setFiles({
      name: "cover.png",
      mimeType: "image/png",
      buffer: PNG,
    });
    await expect(dialog.getByText("已选图片")).toBeVisible();
    await dialog.getByRole("button", { name: "确认" }).click();
    await expect(dialog.getByText("编辑信息")).toBeVisible();

    // The folder page: choosing a folder waits for Save.
    await dialog.getByRole("button", { name: "未分类" }).click();
    await dialog.getByRole("treeitem", { name: /Coastlines/ }).click();
    await expect(
      dialog.getByRole("button", { name: "Coastlines" }),
    ).toBeVisible();
    const before = await api<CardReply>(
      serviceOrigin,
      freshToken,
      `/v4/bookmark/detail?bookmarkId=${id}`,
    );
    expect(before.groupId).not.toBe(folderId);

    await dialog.getByRole("button", { name: "保存", exact: true }).click();
    await expect(dialog).toBeHidden();
    await expect(card(page, "Charting the coast")).toBeVisible();
    const after = await api<CardReply>(
      serviceOrigin,
      freshToken,
      `/v4/bookmark/detail?bookmarkId=${id}`,
    );
    expect(after).toMatchObject({
      title: "Charting the coast",
      groupId: folderId,
    });
    expect(after.cover).not.toBe("");
  });

  test("the quick-save window saves the page it was given and closes; signed out it asks to sign in", async ({
    page,
    browser,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const folderId = await addFolder(serviceOrigin, freshToken, "Reading list");
    await signIn(page, appOrigin, freshToken);
    const query = new URLSearchParams({
      url: "https://example.org/essay",
      title: "An essay on tides",
      description: "Saved from the bookmarklet",
      groupId: folderId,
      tags: "sea,reading/later",
      starTarget: "true",
      editable: "true",
    });
    const closed = page
      .waitForEvent("close", { timeout: 5000 })
      .catch(() => undefined);
    await page.goto(`${appOrigin}/tool/collection?${query}`);
    await expect(
      page.getByRole("status").filter({ hasText: "已保存" }),
    ).toBeVisible();
    await closed;
    const saved = await api<
      (CardReply & { starTarget: boolean; tags: { name: string }[] })[]
    >(serviceOrigin, freshToken, "/v2/search_engine/my?page=1");
    const essay = saved.find((item) => item.title === "An essay on tides");
    expect(essay).toMatchObject({ groupId: folderId, starTarget: true });
    expect(essay?.tags.map((tag) => tag.name).sort()).toEqual([
      "reading/later",
      "sea",
    ]);

    const stranger = await browser.newPage();
    await stranger.addInitScript((origin) => {
      window.__VANTU_RUNTIME__ = { serviceOrigin: origin };
    }, serviceOrigin);
    await stranger.goto(
      `${appOrigin}/tool/collection?url=https://example.org/other`,
    );
    await expect(
      stranger.getByText("请先登录 Vantu，再保存这个网页。"),
    ).toBeVisible();
    await expect(stranger.getByRole("link", { name: "登录" })).toBeVisible();
    await stranger.close();
  });
});
