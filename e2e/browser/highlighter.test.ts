import { test, expect, type Page } from "./fixtures";
import { addCard, api, marksOf, openList, signIn } from "./library";

/* Highlights and notes against a real service: made in the reader, found again after a
   reload, recoloured and deleted on the service, and suggested highlights kept. */

const paragraph = (n: number, topic: string) =>
  `<p>Paragraph ${n} on ${topic}: tides rise and fall twice a day, shaped by the moon and the sun, and the shore keeps a record of each one in sand and shell.</p>`;

const ARTICLE =
  '<h1 class="reader-title">Reading the tides</h1>' +
  '<div class="reader-content"><h2>Why tides happen</h2>' +
  [1, 2, 3, 4].map((n) => paragraph(n, "gravity")).join("") +
  '<p>The <a href="https://coast.example.org/moon">moon pulls the water</a> toward it.</p>' +
  "<h2>Spring and neap tides</h2>" +
  [5, 6, 7, 8].map((n) => paragraph(n, "the moon")).join("") +
  "</div>";

async function openReader(page: Page, appOrigin: string, id: string) {
  await page.goto(`${appOrigin}/card?id=${encodeURIComponent(id)}`);
  await expect(page.locator(".reader-column")).toHaveCSS("opacity", "1");
}

/**
 * Drags the mouse from `from` to `to` (words of the article) as a reader would: from the start of
 * `from` to the end of `to`, or from the end of `from` back to the start of `to` when `to` comes
 * first, which is how a reader selects words inside a link without dragging the link away.
 */
async function drag(page: Page, from: string, to = from) {
  const pointsOf = () =>
    page.evaluate(
      ([fromText, toText]) => {
        const find = (wanted: string) => {
          const walker = document.createTreeWalker(
            document.querySelector(".reader-page")!,
            NodeFilter.SHOW_TEXT,
          );
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            const at = (node as Text).data.indexOf(wanted);
            if (at === -1) continue;
            const range = document.createRange();
            range.setStart(node, at);
            range.setEnd(node, at + wanted.length);
            return range;
          }
          throw new Error(`no "${wanted}" in the article`);
        };
        const a = find(fromText);
        const b = find(toText);
        a.startContainer.parentElement!.scrollIntoView({ block: "center" });
        const forward = a.compareBoundaryPoints(Range.START_TO_START, b) <= 0;
        const boxA = [...a.getClientRects()];
        const boxB = [...b.getClientRects()];
        const point = (box: DOMRect, edge: "left" | "right") => ({
          x: edge === "left" ? box.left + 1 : box.right - 1,
          y: box.top + box.height / 2,
        });
        return forward
          ? {
              down: point(boxA[0], "left"),
              up: point(boxB[boxB.length - 1], "right"),
            }
          : {
              down: point(boxA[boxA.length - 1], "right"),
              up: point(boxB[0], "left"),
            };
      },
      [from, to],
    );
  // Aimed once the article stands still: a busy machine may still be laying it out, and a drag
  // aimed at words that have since moved selects nothing.
  let points = await pointsOf();
  await expect
    .poll(async () => {
      const again = await pointsOf();
      const still = JSON.stringify(again) === JSON.stringify(points);
      points = again;
      return still;
    })
    .toBe(true);
  await page.mouse.move(points.down.x, points.down.y);
  await page.mouse.down();
  await page.mouse.move(points.up.x, points.up.y, { steps: 8 });
  await page.mouse.up();
}

const tooltip = (page: Page) => page.getByRole("toolbar", { name: "高亮" });
const markOf = (page: Page, text: string) =>
  page.locator(".reader-page span[data-mark-id]", { hasText: text }).first();

test.describe("highlighter", () => {
  test.describe.configure({ timeout: 90_000 });

  test("a highlight and its note are made, found again after a reload, recoloured and deleted", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const cardId = await addCard(serviceOrigin, freshToken, {
      title: "Reading the tides",
      targetURL: "https://coast.example.org/tides",
      content: ARTICLE,
    });
    await signIn(page, appOrigin, freshToken);
    await openReader(page, appOrigin, cardId);

    await drag(page, "shaped by the moon and the sun");
    await expect(tooltip(page)).toBeVisible();
    await snapshot("highlighter-tooltip");
    await tooltip(page).getByRole("button", { name: "绿色" }).click();
    const mark = markOf(page, "shaped by the moon and the sun");
    await expect(mark).toHaveAttribute("data-mark-id", /^.{19}$/);
    await expect(mark).toHaveAttribute("data-mark-color-type", "2");

    // A second highlight, reaching into a link, does not follow the link.
    await drag(page, " toward it", "pulls the");
    await tooltip(page).getByRole("button", { name: "高亮" }).click();
    await expect(markOf(page, "pulls the")).toHaveAttribute(
      "data-mark-id",
      /^.{19}$/,
    );
    expect(page.url()).toContain("/card?id=");

    await mark.click();
    await tooltip(page).getByRole("button", { name: "笔记" }).click();
    const note = page.getByRole("textbox", { name: "笔记" });
    await note.fill("Remember the moon, see https://coast.example.org/moon");
    await snapshot("highlighter-note-form");
    await page.locator(".reader-header").click();
    await expect(page.locator(".reader-page .markNote")).toBeVisible();
    await expect
      .poll(async () => marksOf(serviceOrigin, freshToken, cardId))
      .toEqual(
        expect.arrayContaining([
          expect.objectContaining({
            text: "shaped by the moon and the sun",
            colorType: 2,
            noteText: "Remember the moon, see https://coast.example.org/moon",
          }),
          // The last colour chosen is the colour of the next highlight.
          expect.objectContaining({
            text: "pulls the water toward it",
            colorType: 2,
          }),
        ]),
      );
    await snapshot("highlighter-marks");

    await page.reload();
    await expect(page.locator(".reader-column")).toHaveCSS("opacity", "1");
    await expect(
      markOf(page, "shaped by the moon and the sun"),
    ).toHaveAttribute("data-mark-color-type", "2");
    await expect(markOf(page, "pulls the")).toBeVisible();
    await page.locator(".reader-page .markNote").click();
    const shown = page.getByRole("dialog", { name: "笔记" });
    await expect(shown).toContainText("Remember the moon");
    // The address in the note is a link; the rest of the note is text.
    await expect(
      shown.getByRole("link", { name: "https://coast.example.org/moon" }),
    ).toBeVisible();
    await snapshot("highlighter-note-shown");
    await page.locator(".reader-header").click();

    await markOf(page, "shaped by the moon and the sun").click();
    await tooltip(page).getByRole("button", { name: "紫色" }).click();
    await expect
      .poll(
        async () =>
          (await marksOf(serviceOrigin, freshToken, cardId)).find(
            (m) => m.noteText,
          )?.colorType,
      )
      .toBe(5);

    await markOf(page, "shaped by the moon and the sun").click();
    await tooltip(page).getByRole("button", { name: "移除高亮" }).click();
    await page
      .getByRole("dialog", { name: "删除批注" })
      .getByRole("button", { name: "删除" })
      .click();
    await expect(markOf(page, "shaped by the moon and the sun")).toHaveCount(0);
    await expect
      .poll(async () =>
        (await marksOf(serviceOrigin, freshToken, cardId)).map((m) => m.text),
      )
      .toEqual(["pulls the water toward it"]);
  });

  test("a highlight made over the list counts on its card once the reader closes", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await addCard(serviceOrigin, freshToken, {
      title: "Reading the tides",
      targetURL: "https://coast.example.org/tides",
      content: ARTICLE,
    });
    await signIn(page, appOrigin, freshToken);
    await openList(page, appOrigin, "/all");
    const card = page.getByRole("article", { name: "Reading the tides" });
    await card.click();
    await expect(page.locator(".reader-column")).toHaveCSS("opacity", "1");
    await drag(page, "shaped by the moon and the sun");
    await tooltip(page).getByRole("button", { name: "高亮" }).click();
    await expect(
      markOf(page, "shaped by the moon and the sun"),
    ).toHaveAttribute("data-mark-id", /^.{19}$/);
    await page.keyboard.press("Escape");
    await expect(page.locator("#vantu-reader")).toHaveCount(0);
    await expect(card.getByLabel("划线 1")).toBeVisible();
  });

  test("a selection widened with the keyboard is highlighted from the keyboard", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const cardId = await addCard(serviceOrigin, freshToken, {
      title: "Reading the tides",
      targetURL: "https://coast.example.org/tides",
      content: ARTICLE,
    });
    await signIn(page, appOrigin, freshToken);
    await openReader(page, appOrigin, cardId);
    await drag(page, "record");
    await page.keyboard.press("Escape");
    await expect(tooltip(page)).toHaveCount(0);
    await page.keyboard.down("Shift");
    for (let i = 0; i < " of each".length; i += 1)
      await page.keyboard.press("ArrowRight");
    await page.keyboard.up("Shift");
    // Once Shift is let go the tooltip takes the focus: its first colour, then the next by Tab.
    await expect(
      tooltip(page).getByRole("button", { name: "黄色" }),
    ).toBeFocused();
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    await expect(markOf(page, "record of each")).toHaveAttribute(
      "data-mark-id",
      /^.{19}$/,
    );
    await expect(markOf(page, "record of each")).toHaveAttribute(
      "data-mark-color-type",
      "2",
    );
  });

  test("keeping a suggested highlight makes it the reader's own", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const cardId = await addCard(serviceOrigin, freshToken, {
      title: "Reading the tides",
      targetURL: "https://coast.example.org/tides",
      content: ARTICLE,
    });
    await api(
      serviceOrigin,
      freshToken,
      `/card/insight/generate/${cardId}`,
      {},
    );
    await expect
      .poll(
        async () =>
          (
            await api<{ aiMarkResult?: number }>(
              serviceOrigin,
              freshToken,
              `/card/insight/${cardId}`,
            )
          ).aiMarkResult ?? 0,
        { timeout: 30_000 },
      )
      .toBeGreaterThan(0);
    await signIn(page, appOrigin, freshToken);
    // Looked at in the dark theme.
    await page.evaluate(() => localStorage.setItem("theme", "dark"));
    await openReader(page, appOrigin, cardId);

    const ghost = page
      .locator('.reader-page span[data-mark-source-type="1"]')
      .first();
    await expect(ghost).toBeVisible();
    const ghostId = await ghost.getAttribute("data-mark-id");
    await ghost.scrollIntoViewIfNeeded();
    await ghost.click();
    await expect(tooltip(page)).toContainText("幽灵高亮");
    await snapshot("highlighter-ghost-dark");
    await tooltip(page).getByRole("button", { name: "高亮" }).click();
    await expect(page.getByText("已标记为我的高亮")).toBeVisible();
    const kept = page
      .locator(`.reader-page span[data-mark-id="${ghostId}"]`)
      .first();
    await expect(kept).toHaveAttribute("data-mark-source-type", "2");
    await expect
      .poll(async () =>
        (await marksOf(serviceOrigin, freshToken, cardId)).find(
          (m) => m.markId === ghostId,
        ),
      )
      .toMatchObject({ sourceType: 2 });
  });
});
