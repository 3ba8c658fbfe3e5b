import { test, expect, type Page } from "./fixtures";
import { addCard, api, openList, signIn } from "./library";

/* The reader against a real service: opening and closing over the list, memos, styles, the
   outline, the image viewer and custom actions. */

// A 300 × 200 picture the viewer shows at twice its size in a 1280 × 800 window.
const PICTURE =
  "data:image/svg+xml;base64," +
  Buffer.from(
    '<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200"><rect width="300" height="200" fill="#4a7"/></svg>',
  ).toString("base64");

const paragraphs = (topic: string, count: number) =>
  Array.from(
    { length: count },
    (_, i) =>
      `<p>Paragraph ${i + 1} on ${topic}: tides rise and fall twice a day, shaped by the moon and the sun, and the shore keeps a record of each one in sand and shell.</p>`,
  ).join("");

/** An article as the service keeps one: title, metadata, sections with headings, a picture. */
const ARTICLE =
  '<h1 class="reader-title">Reading the tides</h1>' +
  '<div class="reader-metadata"><span>Coast Notes</span><span>Ann Writer</span></div>' +
  `<div class="reader-content"><h2>Why tides happen</h2>${paragraphs("gravity", 6)}` +
  `<img src="${PICTURE}" alt="a green field">` +
  `<h2>Spring and neap tides</h2>${paragraphs("the moon", 8)}` +
  `<h3>Tide tables</h3>${paragraphs("tables", 8)}` +
  `<h2>Reading the shore</h2>${paragraphs("the shore", 10)}</div>` +
  '<div class="reader-footer"><a href="https://coast.example.org/tides">coast.example.org</a></div>';

const reader = (page: Page) => page.locator("#vantu-reader");
const column = (page: Page) => page.locator(".reader-column");

async function saveArticle(
  serviceOrigin: string,
  token: string,
): Promise<string> {
  return addCard(serviceOrigin, token, {
    title: "Reading the tides",
    targetURL: "https://coast.example.org/tides",
    content: ARTICLE,
  });
}

async function openReader(page: Page, appOrigin: string, id: string) {
  await page.goto(`${appOrigin}/card?id=${encodeURIComponent(id)}`);
  await expect(column(page)).toHaveCSS("opacity", "1");
}

test.describe("reader", () => {
  // Each case seeds its library through the service first; a busy machine needs the room.
  test.describe.configure({ timeout: 90_000 });

  test("opens from the list and closes back to the same place in it", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    test.setTimeout(120_000);
    await saveArticle(serviceOrigin, freshToken);
    for (let i = 0; i < 24; i += 1) {
      await addCard(serviceOrigin, freshToken, {
        title: `Filler note ${i}`,
        targetURL: `https://filler.example.org/${i}`,
      });
    }
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, "/all");
    const scroller = page.locator(".card-list__scroller");
    const article = page.getByRole("article", { name: "Reading the tides" });
    await scroller.hover();
    await expect(async () => {
      await page.mouse.wheel(0, 800);
      await expect(article).toBeInViewport({ timeout: 500 });
    }).toPass({ timeout: 20_000 });
    const before = await scroller.evaluate((el) => el.scrollTop);
    expect(before).toBeGreaterThan(0);

    await article.click();
    await expect(page).toHaveURL(/\/card\?id=/);
    await expect(
      reader(page).getByRole("heading", { name: "Reading the tides" }),
    ).toBeVisible();
    await expect(column(page)).toHaveCSS("opacity", "1");
    await snapshot("reader-over-list");

    await page.keyboard.press("Escape");
    await expect(reader(page)).toHaveCount(0);
    await expect(page).toHaveURL(`${appOrigin}/all`);
    expect(await scroller.evaluate((el) => el.scrollTop)).toBe(before);
    await expect(article).toBeInViewport();
  });

  test("a memo is edited in place; closing while editing asks twice and keeps the saved text", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const id = await addCard(serviceOrigin, freshToken, {
      title: "Shopping memo",
      type: 2,
      content: "Buy bread.",
    });
    await signIn(page, appOrigin, freshToken);
    await page.getByRole("article", { name: "Shopping memo" }).click();
    await expect(reader(page).getByText("Buy bread.")).toBeVisible();

    await reader(page)
      .getByRole("button", { name: "编辑", exact: true })
      .click();
    const area = reader(page).getByRole("textbox");
    await expect(area).toBeFocused();
    await area.press("End");
    await area.pressSequentially(" And milk.");
    await reader(page).getByRole("button", { name: "完成" }).click();
    await expect(page.getByText("已保存")).toBeVisible();
    const saved = await api<{ content: string }>(
      serviceOrigin,
      freshToken,
      `/v4/bookmark/detail?bookmarkId=${id}`,
    );
    expect(saved.content).toBe("Buy bread. And milk.");

    // Editing again, then leaving: the first close only offers to discard.
    await reader(page)
      .getByRole("button", { name: "编辑", exact: true })
      .click();
    await area.pressSequentially(" Unsaved words.");
    await page.keyboard.press("Escape");
    const discard = reader(page).getByRole("button", { name: "放弃编辑" });
    await expect(discard).toBeVisible();
    // Typing again takes the offer back.
    await area.pressSequentially("!");
    await expect(discard).toHaveCount(0);
    await page.keyboard.press("Escape");
    await discard.click();
    await expect(reader(page)).toHaveCount(0);
    const after = await api<{ content: string }>(
      serviceOrigin,
      freshToken,
      `/v4/bookmark/detail?bookmarkId=${id}`,
    );
    expect(after.content).toBe("Buy bread. And milk.");
  });

  test("styles are saved at once, apply to the column and stay after a reload", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const id = await saveArticle(serviceOrigin, freshToken);
    await signIn(page, appOrigin, freshToken);
    await openReader(page, appOrigin, id);
    await expect(column(page)).toHaveCSS("font-size", "16px");
    await reader(page).getByRole("button", { name: "样式" }).click();
    const panel = page
      .getByLabel("样式", { exact: true })
      .locator("visible=true")
      .last();
    await panel.getByRole("button", { name: "字号 增大" }).click();
    await panel.getByRole("button", { name: "字号 增大" }).click();
    await panel.getByRole("button", { name: "行高 增大" }).click();
    await panel.getByRole("button", { name: "宽度 减小" }).click();
    await panel.getByRole("radio", { name: "Verdana" }).click();
    await expect(column(page)).toHaveCSS("font-size", "20px");
    await expect(column(page)).toHaveCSS("max-width", "670px");
    await snapshot("reader-style-panel");
    const stored = await page.evaluate(() =>
      JSON.parse(localStorage.getItem("vantu_reader_style_config") ?? "{}"),
    );
    expect(stored).toEqual({
      contentWidth: 670,
      fontSize: 6,
      linHeight: 6,
      fontFamily: "'Verdana'",
    });

    await page.reload();
    await expect(column(page)).toHaveCSS("font-size", "20px");
    await expect(column(page)).toHaveCSS("line-height", `${20 * 1.6}px`);
    await expect(column(page)).toHaveCSS("font-family", "Verdana");
  });

  test("the outline scrolls to a heading and marks the section in view", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await page.setViewportSize({ width: 1400, height: 800 });
    const id = await saveArticle(serviceOrigin, freshToken);
    await signIn(page, appOrigin, freshToken);
    await openReader(page, appOrigin, id);
    const outline = page.getByRole("navigation", { name: "大纲" });
    await expect(outline.getByRole("listitem")).toHaveCount(4);
    await expect(outline.getByRole("listitem").first()).toHaveClass(/in-view/);

    await outline.getByRole("button", { name: "Reading the shore" }).click();
    const heading = reader(page).getByRole("heading", {
      name: "Reading the shore",
    });
    await expect
      .poll(async () => {
        const [top, frame] = await Promise.all([
          heading.evaluate((el) => el.getBoundingClientRect().top),
          reader(page).evaluate((el) => el.getBoundingClientRect().top),
        ]);
        return Math.round(top - frame);
      })
      .toBe(60);
    await expect(outline.getByRole("listitem").last()).toHaveClass(/in-view/);
  });

  test("the image viewer opens at its sized rule and any click closes it", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await page.setViewportSize({ width: 1000, height: 800 });
    const id = await saveArticle(serviceOrigin, freshToken);
    await signIn(page, appOrigin, freshToken);
    await openReader(page, appOrigin, id);
    const picture = reader(page).getByRole("img", { name: "a green field" });
    await picture.scrollIntoViewIfNeeded();
    await picture.hover();
    await reader(page).getByRole("button", { name: "放大图片" }).click();
    const viewer = page.getByRole("dialog").locator("img");
    await expect(viewer).toBeVisible();
    expect(
      await viewer.evaluate((el) => [el.clientWidth, el.clientHeight]),
    ).toEqual([600, 400]);
    await snapshot("reader-image-viewer");
    await viewer.click();
    await expect(viewer).toHaveCount(0);
  });

  test("a custom URL action opens its filled address through the host", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const id = await saveArticle(serviceOrigin, freshToken);
    await api(serviceOrigin, freshToken, "/userDefineAPI/new", {
      name: "Search title",
      // The service fills [card_title] with the card's title, percent-encoded.
      url: "https://search.example.org/?q=[card_title]",
      type: "1",
    });
    await signIn(page, appOrigin, freshToken);
    await openReader(page, appOrigin, id);
    await reader(page).getByRole("button", { name: "更多" }).hover();
    await page.getByRole("menuitem", { name: "自定义动作" }).hover();
    await page.getByRole("menuitem", { name: "Search title" }).click();
    await expect
      .poll(() =>
        page.evaluate(() =>
          (
            window as unknown as {
              __VANTU_HOST_TEST__: {
                calls: { op: string; args?: { url?: string } }[];
              };
            }
          ).__VANTU_HOST_TEST__.calls
            .filter((call) => call.op === "open")
            .map((call) => call.args?.url),
        ),
      )
      .toEqual(["https://search.example.org/?q=Reading%20the%20tides"]);
    // The first run explains what to check when nothing seems to happen.
    await expect(page.getByText("恭喜！你运行了第一个动作。")).toBeVisible();
  });
});
