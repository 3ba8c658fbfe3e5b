import { test } from "../../e2e/browser/fixtures";
import { addCard, signIn } from "../../e2e/browser/library";

/*
 * Opening a long article in the reader over the list: time to the text shown and to the outline
 * ready, and the page's heap after opening and closing it 10 and 40 more times: once the first
 * opens have warmed the engine, it must not grow.
 */

const WORDS = 20_000;
const IMAGES = 100;
const HEADINGS = 50;

/** An article of 20 000 words in 50 sections, with 100 pictures spread through it. */
function longArticle(): string {
  const picture = (i: number) =>
    `<img src="data:image/svg+xml;base64,${Buffer.from(
      `<svg xmlns="http://www.w3.org/2000/svg" width="640" height="360"><rect width="640" height="360" fill="hsl(${(i * 37) % 360} 50% 60%)"/></svg>`,
    ).toString("base64")}" alt="figure ${i}" data-ratio="0.5625" data-w="640">`;
  const sentence =
    "The river bends slowly past the old mill where the miller kept his records dry.";
  const perSection = Math.ceil(WORDS / HEADINGS / sentence.split(" ").length);
  const sections = Array.from({ length: HEADINGS }, (_, s) => {
    const paragraphs = Array.from({ length: perSection }, (_, p) => {
      const image =
        (s * perSection + p) % Math.ceil((HEADINGS * perSection) / IMAGES) ===
        0;
      return `<p>${sentence}</p>${image ? picture(s * perSection + p) : ""}`;
    }).join("");
    return `<h2>Section ${s + 1} of the river</h2>${paragraphs}`;
  });
  return `<h1 class="reader-title">The long river</h1><div class="reader-content">${sections.join("")}</div>`;
}

test("reader: a 20 000-word article with 100 pictures and 50 headings", async ({
  page,
  appOrigin,
  serviceOrigin,
  freshToken,
}) => {
  const html = longArticle();
  await addCard(serviceOrigin, freshToken, {
    title: "The long river",
    targetURL: "https://river.example.org/long",
    content: html,
  });
  await signIn(page, appOrigin, freshToken);
  const cdp = await page.context().newCDPSession(page);
  const heap = async () => {
    await cdp.send("HeapProfiler.collectGarbage");
    return (await cdp.send("Runtime.getHeapUsage")).usedSize;
  };

  /** Opens the card from the list, closes it again; gives the time to text and to outline. */
  const openAndClose = async () => {
    await page.getByRole("article", { name: "The long river" }).waitFor();
    const times = await page.evaluate(
      (headings) =>
        new Promise<{ contentMs: number; outlineMs: number }>((resolve) => {
          const start = performance.now();
          let contentMs = 0;
          (
            document.querySelector(
              '[aria-label="The long river"]',
            ) as HTMLElement
          ).click();
          const poll = () => {
            const now = performance.now() - start;
            if (!contentMs && document.querySelector(".reader-column.is-shown"))
              contentMs = now;
            if (
              contentMs &&
              document.querySelectorAll(".reader-outline li").length ===
                headings
            ) {
              resolve({ contentMs, outlineMs: now });
              return;
            }
            requestAnimationFrame(poll);
          };
          requestAnimationFrame(poll);
        }),
      HEADINGS,
    );
    await page.keyboard.press("Escape");
    await page.waitForSelector("#vantu-reader", { state: "detached" });
    return times;
  };

  const first = await openAndClose();
  const heapAfterFirst = await heap();
  const runs = [first];
  const heaps: number[] = [];
  // The first opens also warm the engine's code caches; a leak keeps growing after that.
  let heapAfterEleven = 0;
  for (let i = 0; i < 40; i += 1) {
    runs.push(await openAndClose());
    if (i === 9) heapAfterEleven = await heap();
    if (process.env.READER_BENCH_TRACE) heaps.push(await heap());
  }
  if (heaps.length)
    console.log(heaps.map((h) => (h / 1_048_576).toFixed(2)).join(" "));
  const heapAfterForty = await heap();
  const median = (values: number[]) =>
    [...values].sort((a, b) => a - b)[values.length >> 1];
  const mb = (bytes: number) => (bytes / 1_048_576).toFixed(1);
  const words = html
    .replace(/<[^>]+>/g, " ")
    .split(/\s+/)
    .filter(Boolean).length;
  console.log(
    `bench-reader: ${words} words, ${IMAGES} images, ${HEADINGS} headings: content shown ` +
      `${Math.round(first.contentMs)} ms (median of 41: ${Math.round(median(runs.map((r) => r.contentMs)))} ms), ` +
      `outline ready ${Math.round(first.outlineMs)} ms (median ${Math.round(median(runs.map((r) => r.outlineMs)))} ms); ` +
      `heap after 1 close ${mb(heapAfterFirst)} MB, after 11 closes ${mb(heapAfterEleven)} MB, ` +
      `after 41 closes ${mb(heapAfterForty)} MB (${Math.round((heapAfterForty - heapAfterEleven) / 30 / 1024)} KB per open ` +
      `over the last 30)`,
  );
});
