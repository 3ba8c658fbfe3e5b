import { test, expect, type Page } from "./fixtures";
import { addCard, api, signIn } from "./library";

const box = (page: Page) => page.getByRole("combobox", { name: "搜索" });
const panel = (page: Page) => page.getByRole("listbox", { name: "搜索" });
const tabPanel = (page: Page, name: string) =>
  page.getByRole("tabpanel", { name: new RegExp(name) });

test.describe("search", () => {
  test.describe.configure({ timeout: 90_000 });

  test("a quick result opens; a full-text search finds saved and archived cards by tab", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await addCard(serviceOrigin, freshToken, {
      title: "Lighthouse keepers",
      type: 2,
      content: "Lighthouse keepers log the tide at dawn and at dusk.",
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Harbour charts",
      description: "Depths of the old harbour",
      targetURL: "https://example.org/charts",
    });
    const archived = await addCard(serviceOrigin, freshToken, {
      title: "Old harbour logbook",
      targetURL: "https://example.org/logbook",
    });
    await api(serviceOrigin, freshToken, "/v3/search_engine/update", {
      userSearchEngineID: archived,
      archiving: "true",
    });

    await signIn(page, appOrigin, freshToken);
    // Ctrl+B focuses the box from anywhere in the workspace.
    await page.keyboard.press("Control+b");
    await expect(box(page)).toBeFocused();
    await page.keyboard.type("lighthouse");
    const quick = panel(page).getByRole("option", {
      name: /Lighthouse keepers/,
    });
    await expect(quick).toBeVisible();
    await snapshot("search-panel");
    await quick.click();
    await expect(page).toHaveURL(/\/card\?id=.+&query=true/);

    await page.goto(`${appOrigin}/inbox`);
    await box(page).click();
    await box(page).fill("harbour");
    await expect(
      panel(page).getByRole("option", { name: /Harbour charts/ }),
    ).toBeVisible();
    await box(page).press("Control+Enter");
    await expect(page).toHaveURL(`${appOrigin}/search?q=harbour`);
    const saved = page.getByRole("tab", { name: /收藏/ });
    await expect(saved).toHaveAttribute("aria-selected", "true");
    await expect(tabPanel(page, "收藏").getByRole("listitem")).toHaveCount(1);
    await expect(tabPanel(page, "收藏")).toContainText("Harbour charts");
    await expect(page.getByRole("tab", { name: /已归档/ })).toContainText("1");
    await snapshot("search-page");
    // Opened afresh, the page starts on the saved cards too.
    await page.reload();
    await expect(page.getByRole("tab", { name: /收藏/ })).toHaveAttribute("aria-selected", "true");
    await expect(tabPanel(page, "收藏")).toContainText("Harbour charts");

    await page.getByRole("tab", { name: /已归档/ }).click();
    await expect(page.getByRole("tab", { name: /已归档/ })).toHaveAttribute(
      "aria-selected",
      "true",
    );
    await expect(tabPanel(page, "已归档")).toContainText("Old harbour logbook");
    await page.getByRole("tab", { name: /划线/ }).click();
    await expect(tabPanel(page, "划线")).toContainText("无结果");

    // The keyword is remembered and offered before typing.
    await page.goto(`${appOrigin}/inbox`);
    await box(page).click();
    await expect(
      panel(page).getByRole("option", { name: "harbour" }),
    ).toBeVisible();
    // Opening /search without a keyword lands on /all.
    await page.goto(`${appOrigin}/search`);
    await expect(page).toHaveURL(`${appOrigin}/all`);
  });

  test("two tag paths filter the cards that carry both", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await addCard(serviceOrigin, freshToken, {
      title: "Both tags",
      targetURL: "https://example.org/both",
      tags: ["reading/books", "work"],
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Books only",
      targetURL: "https://example.org/books",
      tags: ["reading/books"],
    });
    await signIn(page, appOrigin, freshToken);
    await box(page).click();
    await page.keyboard.type("#book");
    const finder = page.getByRole("listbox", { name: "标签" });
    await finder.getByRole("option", { name: "reading/books" }).click();
    await expect(box(page)).toHaveValue("#reading/books");
    await page.keyboard.type("#");
    await expect(box(page)).toHaveValue("#reading/books #");
    await page.keyboard.type("wor");
    await finder.getByRole("option", { name: "work" }).click();
    await page.keyboard.press("Enter");
    await expect(page).toHaveURL(
      `${appOrigin}/tagfilter?navi=collection&q=${encodeURIComponent("reading/books+work")}`,
    );
    const results = tabPanel(page, "收藏");
    await expect(results.getByRole("listitem")).toHaveCount(1);
    await expect(results).toContainText("Both tags");
    await expect(box(page)).toHaveValue("#reading/books #work");
  });

  test("typing fast leaves only the last query’s results", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await addCard(serviceOrigin, freshToken, {
      title: "Tidal atlas",
      targetURL: "https://example.org/atlas",
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Tide tables",
      targetURL: "https://example.org/tables",
    });
    await signIn(page, appOrigin, freshToken);
    // Searches for shorter words answer late, after the one for the whole word.
    await page.route("**/c/api/bookmark/search?*", async (route) => {
      const keyword =
        new URL(route.request().url()).searchParams.get("keyword") ?? "";
      if (keyword !== "tide")
        await new Promise((resolve) => setTimeout(resolve, 1500));
      await route.continue().catch(() => undefined);
    });
    await box(page).click();
    await page.keyboard.type("tid", { delay: 150 });
    await page.keyboard.type("e");
    await expect(
      panel(page).getByRole("option", { name: /Tide tables/ }),
    ).toBeVisible();
    await page.waitForTimeout(2000);
    await expect(
      panel(page).getByRole("option", { name: /Tidal atlas/ }),
    ).toHaveCount(0);
    await expect(
      panel(page).getByRole("option", { name: /Tide tables/ }),
    ).toBeVisible();
  });
});
