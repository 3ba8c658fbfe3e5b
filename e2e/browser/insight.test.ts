import { test, expect, type Page } from "./fixtures";
import { addCard, api, marksOf } from "./library";

/* The reader's AI insight and the Ask-AI assistant against a real service, with no AI
   endpoint configured: the service's own summary, questions, suggested passages and quoted
   answers. */

const paragraph = (n: number, topic: string) =>
  `<p>Paragraph ${n} on ${topic}: tides rise and fall twice a day, shaped by the moon and the sun, and the shore keeps a record of each one in sand and shell.</p>`;

const ARTICLE =
  '<h1 class="reader-title">Reading the tides</h1>' +
  '<div class="reader-content"><h2>Why tides happen</h2>' +
  [1, 2, 3].map((n) => paragraph(n, "gravity")).join("") +
  "<p>Spring tides come when the sun and the moon pull in line, so the water climbs higher than on any other day of the month.</p>" +
  "<h2>Spring and neap tides</h2>" +
  [4, 5, 6].map((n) => paragraph(n, "the moon")).join("") +
  "<p>Neap tides follow a week later, when the two pulls stand at right angles and partly cancel each other out.</p>" +
  "</div>";

/** Opens the workspace with the session of `token` (in English: the list's name differs). */
async function signIn(page: Page, appOrigin: string, token: string) {
  await page.goto(`${appOrigin}/?token=${encodeURIComponent(token)}`);
  await expect(page).toHaveURL(`${appOrigin}/inbox`);
}

async function openReader(page: Page, appOrigin: string, id: string) {
  await page.goto(`${appOrigin}/card?id=${encodeURIComponent(id)}`);
  await expect(page.locator(".reader-column")).toHaveCSS("opacity", "1");
}

/** Selects the words `text` of the article with the mouse, as a reader would. */
async function select(page: Page, text: string) {
  const pointsOf = () =>
    page.evaluate((wanted) => {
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
        node.parentElement!.scrollIntoView({ block: "center" });
        const boxes = [...range.getClientRects()];
        const first = boxes[0];
        const last = boxes[boxes.length - 1];
        return {
          down: { x: first.left + 1, y: first.top + first.height / 2 },
          up: { x: last.right - 1, y: last.top + last.height / 2 },
        };
      }
      throw new Error(`no "${wanted}" in the article`);
    }, text);
  // Aimed once the article stands still, so the drag selects what it aims at.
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

const panel = (page: Page) =>
  page.getByRole("complementary", { name: "Insight" });
const assistant = (page: Page) => page.getByRole("dialog", { name: "Ask AI" });
const answer = (page: Page) => assistant(page).getByRole("region", { name: "Answer" });

/** Waits until the element's colours stop changing (the theme's colour transitions are over). */
async function settled(locator: ReturnType<Page["locator"]>) {
  const colours = () =>
    locator.evaluate((element) => {
      const style = getComputedStyle(element);
      return `${style.backgroundColor} ${style.color}`;
    });
  let last = await colours();
  await expect
    .poll(async () => {
      const now = await colours();
      const still = now === last;
      last = now;
      return still;
    })
    .toBe(true);
}

/** Waits for the whole answer, having seen it in part first: it grows while "Stop" shows. */
async function watchAnswerStream(page: Page) {
  await expect(assistant(page).getByRole("button", { name: "Stop" })).toBeVisible();
  await expect
    .poll(async () => (await answer(page).textContent())?.length ?? 0)
    .toBeGreaterThan(0);
  const early = (await answer(page).textContent()) ?? "";
  await expect(assistant(page).getByRole("button", { name: "Retry" })).toBeVisible({
    timeout: 60_000,
  });
  const full = (await answer(page).textContent()) ?? "";
  expect(full.length).toBeGreaterThan(early.length);
  expect(full.startsWith(early)).toBe(true);
  return full;
}

test.describe("AI insight and the assistant", () => {
  test.describe.configure({ timeout: 120_000 });

  test.beforeEach(async ({ page }) => {
    await page.addInitScript(() => localStorage.setItem("vantu_language", "en"));
  });

  test("an article's insight is generated with its three sections, rated, and a ghost highlight kept", async ({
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

    await page.getByRole("button", { name: "Insight", exact: true }).click();
    await expect(panel(page)).toContainText("No Insight");
    await panel(page).getByRole("button", { name: "Insight", exact: true }).click();

    await expect(panel(page).getByRole("heading", { name: /Quick Read/ })).toBeVisible({
      timeout: 30_000,
    });
    await expect(panel(page).getByRole("heading", { name: /Key Questions/ })).toBeVisible();
    await expect(panel(page).getByRole("heading", { name: /Ghost Highlights/ })).toBeVisible();
    await expect(panel(page).getByRole("link", { name: "coast.example.org" })).toBeVisible();

    // A question opens its answer; "Expand All" opens every one.
    const keyQuestions = panel(page).getByRole("region", { name: /Key Questions/ });
    await keyQuestions.getByRole("button", { expanded: false }).first().click();
    await expect(keyQuestions.getByRole("button", { expanded: true })).toHaveCount(1);
    await keyQuestions.getByRole("button", { name: "Expand All" }).click();
    await expect(keyQuestions.getByRole("button", { expanded: false })).toHaveCount(0);
    await expect(keyQuestions.getByRole("button", { name: "Hide All" })).toBeVisible();

    // The summary was read, and the rating reaches the service.
    await panel(page).getByRole("button", { name: "Helpful", exact: true }).click();
    await expect(panel(page).getByRole("button", { name: "Helpful", exact: true })).toHaveAttribute(
      "aria-pressed",
      "true",
    );
    await expect
      .poll(async () =>
        api<{ rate: number; isRead: boolean }>(
          serviceOrigin,
          freshToken,
          `/card/insight/${cardId}`,
        ),
      )
      .toMatchObject({ rate: 1, isRead: true });
    await snapshot("insight-panel-light");

    // The suggested passages are drawn in the article; choosing one in the panel pulses it.
    const ghosts = panel(page)
      .getByRole("region", { name: /Ghost Highlights/ })
      .getByRole("button");
    const ghostText = ((await ghosts.first().textContent()) ?? "").trim();
    const ghostSpan = page
      .locator('.reader-page span[data-mark-source-type="1"]', {
        hasText: ghostText.slice(0, 20),
      })
      .first();
    await expect(ghostSpan).toBeVisible();
    await ghosts.first().click();
    await expect(ghostSpan).toHaveClass(/reader-mark-pulse/);

    // Kept as the reader's own highlight.
    const ghostId = await ghostSpan.getAttribute("data-mark-id");
    await expect(ghostSpan).not.toHaveClass(/reader-mark-pulse/);
    // Its start: the panel lies over the column's right side.
    await ghostSpan.click({ position: { x: 4, y: 4 } });
    const tooltip = page.getByRole("toolbar", { name: "Highlight" });
    await expect(tooltip).toContainText("Ghost Highlights");
    await tooltip.getByRole("button", { name: "Highlight" }).click();
    await expect(page.getByText("Marked as My Highlight")).toBeVisible();
    await expect
      .poll(async () =>
        (await marksOf(serviceOrigin, freshToken, cardId)).find((m) => m.markId === ghostId),
      )
      .toMatchObject({ sourceType: 2 });

    await page.emulateMedia({ colorScheme: "dark" });
    await expect(page.locator("html")).toHaveClass(/\bdark\b/);
    await snapshot("insight-panel-dark");
  });

  test("a question about the article streams its answer; the same question again is not sent twice", async ({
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
    const asked: string[] = [];
    page.on("request", (request) => {
      if (request.url().endsWith("/ai/ask")) asked.push(request.postData() ?? "");
    });
    await signIn(page, appOrigin, freshToken);
    await openReader(page, appOrigin, cardId);

    await page.getByRole("toolbar").getByRole("button", { name: "Ask AI" }).click();
    await expect(page.getByRole("menuitem", { name: "Summarize", exact: true })).toBeVisible();
    await page.getByRole("menuitem", { name: "Ask more questions..." }).click();

    const input = assistant(page).getByRole("combobox", {
      name: 'Ask about "Reading the tides"',
    });
    await expect(input).toBeFocused();
    await expect(assistant(page)).toContainText("Common prompts");
    await snapshot("assistant-prompts-light");
    await input.fill("Why do spring tides climb higher?");
    await expect(assistant(page).getByRole("option").first()).toHaveText(
      'Ask Assistant "Why do spring tides climb higher?"',
    );
    await input.press("ArrowDown");
    await input.press("Enter");

    const full = await watchAnswerStream(page);
    expect(full).toMatch(/spring tides|sun and the moon/i);
    expect(asked).toHaveLength(1);
    expect(new URLSearchParams(asked[0]).get("collectId")).toBe(cardId);
    await snapshot("assistant-answer-light");

    await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
    await assistant(page).getByRole("button", { name: "Copy" }).click();
    await expect(page.getByText("Copied")).toBeVisible();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied.startsWith("Reading the tides\nhttps://coast.example.org/tides\n\n")).toBe(
      true,
    );

    // Back to the list, and the question, now a recent one, is asked again from it: the answer
    // comes from the window's last answer, without a request.
    await assistant(page).getByRole("button", { name: "Back" }).click();
    await expect(assistant(page).getByRole("option").first()).toHaveText(
      "Why do spring tides climb higher?",
    );
    await assistant(page).getByRole("option").first().click();
    await expect(answer(page)).toHaveText(full);
    expect(asked).toHaveLength(1);

    // Clicking beside the assistant closes it.
    await page.mouse.click(20, 400);
    await expect(assistant(page)).toBeHidden();
  });

  test("a selected passage is asked about from the tooltip, and the answer becomes its note", async ({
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
    const asked: string[] = [];
    page.on("request", (request) => {
      if (request.url().endsWith("/ai/ask")) asked.push(request.postData() ?? "");
    });
    await signIn(page, appOrigin, freshToken);
    await openReader(page, appOrigin, cardId);

    const passage =
      "Neap tides follow a week later, when the two pulls stand at right angles and partly cancel each other out.";
    await select(page, passage);
    const tooltip = page.getByRole("toolbar", { name: "Highlight" });
    await tooltip.getByRole("button", { name: "Ask AI" }).click();
    await page.getByRole("menuitem", { name: "Explain", exact: true }).click();

    // Asked at once, about the passage itself.
    await watchAnswerStream(page);
    expect(asked).toHaveLength(1);
    expect(new URLSearchParams(asked[0]).get("context")).toBe(passage);
    expect(new URLSearchParams(asked[0]).get("question")).toBe("Explain");
    await page.emulateMedia({ colorScheme: "dark" });
    await expect(page.locator("html")).toHaveClass(/\bdark\b/);
    await settled(assistant(page).getByRole("button", { name: "Back" }));
    await snapshot("assistant-passage-dark");
    await page.emulateMedia({ colorScheme: "light" });

    // Matching against the user's own questions is case-sensitive, against prompts it is not.
    const input = assistant(page).getByRole("combobox");
    await assistant(page).getByRole("button", { name: "Back" }).click();
    await input.fill("trans");
    await expect(assistant(page).getByRole("option")).toHaveText([
      'Ask Assistant "trans"',
      "Translate to English",
      "Translate to German",
      "Translate to French",
      "Translate to Spanish",
      "Translate to Arabic",
      "Translate to Korean",
      "Translate to Japanese",
      "Translate to Chinese",
    ]);
    await expect(assistant(page).locator("mark").first()).toHaveText("Trans");

    // "Explain" again about the same passage replays the answer; "Use as..." keeps it as a note.
    await input.fill("Expl");
    await assistant(page).getByRole("option", { name: "Explain", exact: true }).click();
    await expect(assistant(page).getByRole("button", { name: "Retry" })).toBeVisible();
    expect(asked).toHaveLength(1);
    const text = (await answer(page).textContent()) ?? "";
    await assistant(page).getByRole("button", { name: "Use as..." }).click();
    await page.getByRole("menuitem", { name: "Add to Highlight Note" }).click();
    await expect(page.getByText("Added to Note")).toBeVisible();
    await expect
      .poll(async () =>
        (await marksOf(serviceOrigin, freshToken, cardId)).find((m) => m.text === passage),
      )
      .toMatchObject({ noteText: text });
  });
});
