import { test } from "../../e2e/browser/fixtures";
import { addCard, api, signIn } from "../../e2e/browser/library";

/*
 * Drawing stored highlights: a 20 000-word article with 300 highlights saved on it, opened in the
 * reader; the time to the article shown and to every highlight drawn, and the time to make one
 * more highlight by selection once it is open.
 */

const PARAGRAPHS = 1_300;
const MARKS = 300;
const SENTENCE =
  "The river bends slowly past the old mill where the miller kept his records dry.";

function article(): string {
  const sections = Array.from({ length: 50 }, (_, s) => {
    const paragraphs = Array.from(
      { length: PARAGRAPHS / 50 },
      (_, p) => `<p>${s * (PARAGRAPHS / 50) + p + 1}. ${SENTENCE}</p>`,
    ).join("");
    return `<h2>Section ${s + 1} of the river</h2>${paragraphs}`;
  });
  return `<h1 class="reader-title">The marked river</h1><div class="reader-content">${sections.join("")}</div>`;
}

test("highlighter: 300 highlights on a 20 000-word article", async ({
  page,
  appOrigin,
  serviceOrigin,
  freshToken,
}) => {
  test.setTimeout(300_000);
  const cardId = await addCard(serviceOrigin, freshToken, {
    title: "The marked river",
    targetURL: "https://river.example.org/marked",
    content: article(),
  });
  // Every fourth paragraph gets "slowly past the old mill" marked, by position as the reader saves it.
  for (let i = 0; i < MARKS; i += 1) {
    const index = i * 4;
    const prefix = `${index + 1}. The river bends `.length;
    await api(serviceOrigin, freshToken, "/articleMark/new", {
      cardId,
      startParentTagName: "P",
      startParentIndex: String(index),
      startTextOffset: String(prefix),
      endParentTagName: "P",
      endParentIndex: String(index),
      endTextOffset: String(prefix + "slowly past the old mill".length),
      text: "slowly past the old mill",
      seq: String(i),
      links: "[]",
      colorType: String((i % 5) + 1),
      type: "0",
    });
  }
  await signIn(page, appOrigin, freshToken);

  const runs: { shownMs: number; drawnMs: number; markMs: number }[] = [];
  for (let run = 0; run < 5; run += 1) {
    await page.goto(`${appOrigin}/card?id=${encodeURIComponent(cardId)}`);
    const times = await page.evaluate(
      (count) =>
        new Promise<{ shownMs: number; drawnMs: number }>((resolve) => {
          let shownMs = 0;
          const poll = () => {
            const now = performance.now();
            if (!shownMs && document.querySelector(".reader-column.is-shown")) shownMs = now;
            const ids = new Set(
              [...document.querySelectorAll(".reader-page span[data-mark-id]")].map((span) =>
                span.getAttribute("data-mark-id"),
              ),
            );
            if (shownMs && ids.size >= count) resolve({ shownMs, drawnMs: now });
            else requestAnimationFrame(poll);
          };
          poll();
        }),
      MARKS,
    );
    // One more highlight, in a paragraph near the end not marked yet: the time to draw it.
    await page.evaluate((back) => {
      const paragraphs = document.querySelectorAll(".reader-page p");
      const text = paragraphs[paragraphs.length - back].firstChild as Text;
      const range = document.createRange();
      range.setStart(text, text.data.indexOf("old mill"));
      range.setEnd(text, text.data.indexOf("old mill") + "old mill".length);
      getSelection()!.removeAllRanges();
      getSelection()!.addRange(range);
      text.parentElement!.dispatchEvent(new MouseEvent("mouseup", { bubbles: true }));
    }, 2 + run);
    await page.locator('.mark-tooltip [aria-label="绿色"]').waitFor();
    const markMs = await page.evaluate(() => {
      const button = document.querySelector<HTMLElement>('.mark-tooltip [aria-label="绿色"]')!;
      const start = performance.now();
      button.click();
      return performance.now() - start;
    });
    runs.push({ ...times, markMs });
  }
  const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1];
  console.log(
    `bench-highlighter: ${PARAGRAPHS} paragraphs, ${MARKS} highlights: article shown ` +
      `${Math.round(median(runs.map((r) => r.shownMs)))} ms, all drawn ` +
      `${Math.round(median(runs.map((r) => r.drawnMs)))} ms after navigation ` +
      `(${Math.round(median(runs.map((r) => r.drawnMs - r.shownMs)))} ms after the article), ` +
      `one more highlight drawn in ${median(runs.map((r) => r.markMs)).toFixed(1)} ms (medians of ${runs.length})`,
  );
});
