import { test, tokenOfFreshUser, type Page } from '../../e2e/browser/fixtures';
import { importLinks, signIn } from '../../e2e/browser/library';

/*
 * Opening "/all" and scrolling it to the end, for a 10 000-card and a 100-card library: the cost
 * of the list must not grow with the library.
 */

interface Figures {
  cards: number;
  firstPageMs: number;
  frameP50: number;
  frameP95: number;
  frameMax: number;
  domNodes: number;
}

// Records when the first card row is painted, counted from the start of the navigation.
const FIRST_PAINT = `
  new MutationObserver((_, observer) => {
    if (!document.querySelector('[role="listitem"]')) return;
    observer.disconnect();
    requestAnimationFrame(() => { window.__firstCards = performance.now(); });
  }).observe(document, { childList: true, subtree: true });
`;

/** Scrolls the list down 1 500 px a frame until the end marker shows; gives the frame times. */
function scrollToEnd(page: Page): Promise<number[]> {
  return page.evaluate(
    () =>
      new Promise<number[]>((resolve) => {
        const list = document.querySelector('[role="list"]') as HTMLElement;
        const frames: number[] = [];
        let last = performance.now();
        const step = (now: number) => {
          frames.push(now - last);
          last = now;
          const ended = [...document.querySelectorAll('div')].some(
            (el) => el.textContent === '已到底部',
          );
          if (ended) return resolve(frames.slice(1));
          list.scrollTop += 1500;
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );
}

const percentile = (values: number[], p: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] ?? 0;
};

async function measure(page: Page, appOrigin: string, token: string, cards: number) {
  await signIn(page, appOrigin, token);
  await page.addInitScript(FIRST_PAINT);
  await page.goto(`${appOrigin}/all`);
  await page.waitForFunction(() => '__firstCards' in window);
  const firstPageMs = await page.evaluate(
    () => (window as { __firstCards?: number }).__firstCards ?? 0,
  );
  const frames = await scrollToEnd(page);
  const domNodes = await page.evaluate(() => document.getElementsByTagName('*').length);
  const round = (n: number) => Math.round(n * 10) / 10;
  return {
    cards,
    firstPageMs: round(firstPageMs),
    frameP50: round(percentile(frames, 50)),
    frameP95: round(percentile(frames, 95)),
    frameMax: round(Math.max(...frames)),
    domNodes,
  } satisfies Figures;
}

const line = (f: Figures) =>
  `${f.cards} cards: first page ${f.firstPageMs} ms, scroll frames p50 ${f.frameP50} ms ` +
  `p95 ${f.frameP95} ms max ${f.frameMax} ms, ${f.domNodes} DOM nodes at the end`;

test('card list: first page and scrolling, 10 000 against 100 cards', async ({
  browser,
  appOrigin,
  serviceOrigin,
  freshToken,
}) => {
  const results: Figures[] = [];
  for (const cards of [10_000, 100]) {
    // Each size gets its own account.
    const token = cards === 10_000 ? freshToken : await tokenOfFreshUser(serviceOrigin);
    await importLinks(serviceOrigin, token, cards);
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    await page.addInitScript((origin) => {
      (window as { __VANTU_RUNTIME__?: object }).__VANTU_RUNTIME__ = { serviceOrigin: origin };
    }, serviceOrigin);
    results.push(await measure(page, appOrigin, token, cards));
    await context.close();
  }
  console.log(`bench-ui: ${results.map(line).join(' | ')}`);
});
