import { readFile } from "node:fs/promises";
import { test, expect, type Page } from "./fixtures";
import { addCard, api } from "./library";

interface MarkReply {
  markId: string;
  colorType: number;
  noteText?: string | null;
}

/** Saves a text mark over the card's first paragraph, as the highlighter would. */
async function addMark(
  origin: string,
  token: string,
  cardId: string,
  text: string,
  colorType: number,
  seq: number,
): Promise<string> {
  const saved = await api<{ mark: MarkReply }>(
    origin,
    token,
    "/articleMark/new",
    {
      cardId,
      startParentIndex: "0",
      startParentTagName: "P",
      startTextOffset: "0",
      endParentIndex: "0",
      endParentTagName: "P",
      endTextOffset: String(text.length),
      text,
      seq: String(seq),
      links: "[]",
      colorType: String(colorType),
      type: "0",
    },
  );
  return saved.mark.markId;
}

/** A card of `paragraphs` whose first paragraph is marked in `colorType`; gives its id. */
async function cardWithMark(
  serviceOrigin: string,
  token: string,
  title: string,
  paragraphs: string[],
  colorType = 1,
) {
  const card = await addCard(serviceOrigin, token, {
    title,
    targetURL: `https://marked.example.org/${encodeURIComponent(title)}`,
    content: `<article>${paragraphs.map((p) => `<p>${p}</p>`).join("")}</article>`,
  });
  await addMark(serviceOrigin, token, card, paragraphs[0], colorType, 0);
  return card;
}

/** Opens the workspace with the session of `token`, as the host hands one over. */
async function signIn(page: Page, appOrigin: string, token: string) {
  await page.goto(`${appOrigin}/?token=${encodeURIComponent(token)}`);
  await expect(page).toHaveURL(`${appOrigin}/inbox`);
}

const grid = (page: Page) => page.getByRole("list", { name: "标注列表" });
const markCards = (page: Page) => grid(page).getByRole("article");

test.describe("highlights page", () => {
  test.describe.configure({ timeout: 120_000 });

  test("filtered by colour, sorted, a batch recoloured, one card's marks exported", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const rivers = await addCard(serviceOrigin, freshToken, {
      title: "Rivers and deltas",
      targetURL: "https://a.example.org/rivers",
      content: "<article><p>Rivers carry sediment to the sea.</p></article>",
    });
    const tides = await addCard(serviceOrigin, freshToken, {
      title: "Tides explained",
      targetURL: "https://b.example.org/tides",
      content: "<article><p>The moon pulls the oceans.</p></article>",
    });
    await addMark(
      serviceOrigin,
      freshToken,
      rivers,
      "Rivers carry sediment",
      1,
      0,
    );
    await addMark(serviceOrigin, freshToken, rivers, "to the sea", 2, 1);
    const noted = await addMark(
      serviceOrigin,
      freshToken,
      rivers,
      "carry",
      1,
      2,
    );
    await api(serviceOrigin, freshToken, "/mark/update", {
      markID: noted,
      colorType: "1",
      sourceType: "0",
      noteText: "a verb",
    });
    await addMark(
      serviceOrigin,
      freshToken,
      tides,
      "The moon pulls the oceans",
      3,
      0,
    );

    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/highlights/all`);
    await expect(markCards(page)).toHaveCount(4);
    const nav = page.getByRole("navigation", { name: "标注列表" });
    await expect(nav.getByRole("link", { name: /全部标注/ })).toContainText(
      "4",
    );
    await expect(
      nav.getByRole("button", { name: /Rivers and deltas/ }),
    ).toContainText("3 条标注");
    await snapshot("highlights-grid");

    // Yellow only.
    await page.getByRole("button", { name: "筛选" }).click();
    await page.getByRole("checkbox", { name: "黄色" }).check();
    await page.keyboard.press("Escape");
    await expect(markCards(page)).toHaveCount(2);
    await expect(markCards(page).first()).toContainText(/carry/);
    // All colours again.
    await page.getByRole("button", { name: "筛选" }).click();
    await page
      .getByRole("group", { name: "颜色" })
      .getByRole("checkbox", { name: "全部" })
      .check();
    await page.keyboard.press("Escape");
    await expect(markCards(page)).toHaveCount(4);

    // By URL Z-A: the marks of b.example.org come first.
    await page.getByRole("button", { name: /^排序/ }).click();
    await page.getByRole("menuitem", { name: "按网址 Z-A" }).click();
    await expect(markCards(page).first()).toContainText(
      "The moon pulls the oceans",
    );
    await page.getByRole("button", { name: /^排序/ }).click();
    await page.getByRole("menuitem", { name: "创建时间：最新" }).click();
    await expect(markCards(page).first()).toContainText(
      "The moon pulls the oceans",
    );
    await expect(markCards(page).last()).toContainText("Rivers carry sediment");

    // Select two and recolour them purple.
    await page
      .getByRole("article", { name: "The moon pulls the oceans" })
      .getByRole("checkbox", { name: "选择标注" })
      .check();
    await page
      .getByRole("article", { name: "to the sea" })
      .getByRole("checkbox", { name: "选择标注" })
      .check();
    const bar = page.getByRole("toolbar", { name: "退出批量编辑" });
    await expect(bar).toContainText("已选 2 项");
    await bar.getByRole("button", { name: "更换颜色" }).click();
    await page.getByRole("menuitem", { name: "紫色" }).click();
    const colours = async () => {
      const reply = await api<{ list: MarkReply[] }>(
        serviceOrigin,
        freshToken,
        "/norm/mark/list?asc=false",
      );
      return reply.list.map((mark) => mark.colorType).sort();
    };
    await expect.poll(colours).toEqual([1, 1, 5, 5]);
    await snapshot("highlights-batch");
    await page.emulateMedia({ colorScheme: "dark" });
    await snapshot("highlights-batch-dark");
    await page.emulateMedia({ colorScheme: "light" });
    await bar.getByRole("button", { name: "退出批量编辑" }).click();

    // One card's marks: export all three as Markdown.
    await page.goto(`${appOrigin}/highlights/save/${rivers}`);
    await expect(markCards(page)).toHaveCount(3);
    await markCards(page)
      .first()
      .getByRole("checkbox", { name: "选择标注" })
      .check();
    await page
      .getByRole("toolbar")
      .getByRole("checkbox", { name: "Rivers and deltas" })
      .check();
    await expect(page.getByRole("toolbar")).toContainText("已选 3 项");
    await page
      .getByRole("toolbar")
      .getByRole("button", { name: "导出" })
      .click();
    const download = page.waitForEvent("download");
    await page
      .getByRole("menuitem", { name: "导出 3 条标注为 Markdown" })
      .click();
    const file = await download;
    expect(file.suggestedFilename()).toBe(
      "Batch Export-Annotation-Rivers and deltas.md",
    );
    const text = await readFile(await file.path(), "utf8");
    for (const piece of ["Rivers carry sediment", "to the sea", "a verb"]) {
      expect(text).toContain(piece);
    }
    expect(text).not.toContain("The moon");
  });

  test("a note edited from the grid's dialog is stored and shown on the card", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const card = await addCard(serviceOrigin, freshToken, {
      title: "Notes card",
      targetURL: "https://n.example.org/",
      content: "<article><p>Slow reading pays.</p></article>",
    });
    await addMark(serviceOrigin, freshToken, card, "Slow reading pays", 2, 0);
    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/highlights/all`);

    await markCards(page).first().getByRole("button").first().click();
    const dialog = page.getByRole("dialog", { name: "编辑笔记" });
    const note = dialog.getByRole("textbox", { name: "编辑笔记" });
    await expect(note).toBeFocused();
    await note.fill("worth the time");
    await note.press("Control+Enter");
    await expect
      .poll(async () => {
        const reply = await api<{ list: MarkReply[] }>(
          serviceOrigin,
          freshToken,
          "/norm/mark/list?asc=false",
        );
        return reply.list[0]?.noteText;
      })
      .toBe("worth the time");
    await page.keyboard.press("Escape");
    await expect(dialog).toHaveCount(0);
    await expect(markCards(page).first()).toContainText("worth the time");

    // Esc drops an unsaved change.
    await markCards(page).first().getByRole("button").first().click();
    await note.fill("not kept");
    await note.press("Escape");
    await expect(note).toHaveValue("worth the time");
  });

  test("a note edited in the reader's marks panel shows on the highlights page", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const card = await cardWithMark(serviceOrigin, freshToken, "Panel card", [
      "Marks live beside the text.",
      "Second paragraph.",
    ]);
    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/card?id=${card}&aside=open`);

    const panel = page.getByRole("complementary", { name: "标注列表" });
    const note = panel.getByRole("textbox", { name: "编辑笔记" });
    await note.fill("read twice");
    await note.press("Control+Enter");
    await expect(page.getByText("已添加到笔记")).toBeVisible();
    await snapshot("reader-marks-panel");

    // Floated: a card of its own over the article; the list's card points to it.
    await panel.getByRole("button", { name: "浮动" }).click();
    const floating = page.getByRole("dialog", {
      name: "Marks live beside the text.",
    });
    await expect(floating).toBeVisible();
    await expect(
      floating.getByRole("textbox", { name: "编辑笔记" }),
    ).toHaveValue("read twice");
    await panel.getByText("Marks live beside the text.").click();
    await expect(page.getByText("卡片已浮动")).toBeVisible();
    await snapshot("reader-floating-mark");
    await floating.getByRole("button", { name: "取消浮动" }).click();
    await expect(floating).toHaveCount(0);

    await page.goto(`${appOrigin}/highlights/all`);
    await expect(markCards(page).first()).toContainText("read twice");
  });

  test("a mark floats from its tooltip, and from its note form with the note being typed", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const card = await cardWithMark(
      serviceOrigin,
      freshToken,
      "Tooltip card",
      ["Tides turn twice a day.", "Currents follow them."],
      2,
    );
    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/card?id=${card}`);
    const mark = page
      .locator(".reader-page span[data-mark-id]", { hasText: "Tides turn" })
      .first();
    const tooltip = page.getByRole("toolbar", { name: "高亮" });
    const floating = page.getByRole("dialog", {
      name: "Tides turn twice a day.",
    });

    await mark.click();
    await tooltip.getByRole("button", { name: "浮动" }).click();
    await expect(tooltip).toHaveCount(0);
    await expect(floating).toBeVisible();
    await floating.getByRole("button", { name: "取消浮动" }).click();
    await expect(floating).toHaveCount(0);

    // From the note form the words typed so far go with the card, not yet saved.
    await mark.click();
    await tooltip.getByRole("button", { name: "笔记" }).click();
    await page.getByRole("textbox", { name: "笔记" }).fill("half a thought");
    await page
      .getByRole("dialog", { name: "笔记" })
      .getByRole("button", { name: "浮动" })
      .click();
    await expect(page.getByRole("dialog", { name: "笔记" })).toHaveCount(0);
    const carried = floating.getByRole("textbox", { name: "编辑笔记" });
    await expect(carried).toHaveValue("half a thought");
    await carried.press("Control+Enter");
    await expect(page.getByText("已添加到笔记")).toBeVisible();
  });

  test("marks found by a search show as mark cards and open the reader at the mark", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const card = await addCard(serviceOrigin, freshToken, {
      title: "Estuaries",
      targetURL: "https://e.example.org/",
      content: "<article><p>Brackish water mixes slowly.</p></article>",
    });
    const mark = await addMark(
      serviceOrigin,
      freshToken,
      card,
      "Brackish water mixes",
      4,
      0,
    );
    await api(serviceOrigin, freshToken, "/mark/update", {
      markID: mark,
      colorType: "4",
      sourceType: "0",
      noteText: "salt and fresh",
    });
    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/search?q=brackish`);
    await page.getByRole("tab", { name: /划线/ }).click();
    const found = page
      .getByRole("tabpanel", { name: /划线/ })
      .getByRole("article", { name: "Brackish water mixes" });
    await expect(found).toContainText("salt and fresh");
    // Read-only there: no note field.
    await expect(found.getByRole("textbox")).toHaveCount(0);
    await found.click();
    await expect(page).toHaveURL(new RegExp(`/card\\?id=${card}&mark=${mark}`));
  });

  test("with the panel closed a wide reader shows a bar per mark; its card saves a note on closing", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const card = await addCard(serviceOrigin, freshToken, {
      title: "Bars card",
      targetURL: "https://bars.example.org/",
      content: "<article><p>Thin bars stand for marks.</p></article>",
    });
    await addMark(serviceOrigin, freshToken, card, "Thin bars", 5, 0);
    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/card?id=${card}`);

    await expect(
      page.getByRole("complementary", { name: "标注列表" }),
    ).toHaveCount(0);
    const bars = page.getByRole("navigation", { name: "标注列表" });
    await bars.getByRole("button", { name: "Thin bars" }).click();
    const note = page
      .getByRole("tooltip")
      .getByRole("textbox", { name: "编辑笔记" });
    await note.fill("seen from the edge");
    await page
      .getByText("Thin bars stand for marks.")
      .click({ position: { x: 300, y: 5 } });
    await expect(note).toHaveCount(0);
    await expect
      .poll(async () => {
        const reply = await api<{ list: MarkReply[] }>(
          serviceOrigin,
          freshToken,
          "/norm/mark/list?asc=false",
        );
        return reply.list[0]?.noteText;
      })
      .toBe("seen from the edge");
  });

  test("a long list loads page by page while scrolling and draws only the rows in view", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const card = await addCard(serviceOrigin, freshToken, {
      title: "Long card",
      targetURL: "https://long.example.org/",
      content: "<article><p>Many marks.</p></article>",
    });
    for (let i = 0; i < 60; i += 1) {
      await addMark(
        serviceOrigin,
        freshToken,
        card,
        `Mark number ${String(i).padStart(2, "0")}`,
        (i % 5) + 1,
        i,
      );
    }
    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/highlights/all`);
    await expect(markCards(page).first()).toContainText("Mark number 59");
    // Far fewer cards drawn than the 60 there are.
    expect(await markCards(page).count()).toBeLessThan(40);

    const oldest = page.getByRole("article", { name: "Mark number 00" });
    await expect(async () => {
      await grid(page).hover();
      await page.mouse.wheel(0, 4000);
      await expect(oldest).toBeInViewport({ timeout: 500 });
    }).toPass({ timeout: 30_000 });
    await expect(page.getByText("已到底部")).toBeInViewport();
    expect(await markCards(page).count()).toBeLessThan(40);
  });
});
