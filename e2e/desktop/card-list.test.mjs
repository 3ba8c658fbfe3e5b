// The card list in the real app: the owner's seeded library in every layout, light and dark.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
let session;

const CARDS = [
  { type: 0, title: "A parsed article about river deltas", targetURL: "https://science.example.org/rivers", description: "How sediment builds land where rivers meet the sea.", content: "<p>Rivers carry sediment.</p>", starTarget: true, tagsStr: "Geography,Science,Maps", isTagNames: true },
  { type: 0, title: "Plain link to a coffee guide", targetURL: "https://coffee.example.com/guide", description: "Brewing ratios and grind sizes." },
  { type: 2, title: "Memo: call the library", content: "Ask about the reading room hours." },
  { type: 1, title: "Snippet from a paper on attention", content: "Attention is a limited resource.", targetURL: "https://papers.example.edu/attention", tagsStr: "Research", isTagNames: true },
];

/** Saves the cards through the service the app embeds, with the app's own session. */
async function seed() {
  const result = await session.executeAsync(
    `const [cards, done] = arguments;
     const origin = window.__VANTU_RUNTIME__.serviceOrigin;
     const token = localStorage.getItem("token");
     Promise.all(cards.map((card) =>
       fetch(origin + "/c/api/v2/search_engine/new", {
         method: "POST",
         headers: { Authorization: token },
         body: new URLSearchParams(Object.entries(card).map(([k, v]) => [k, String(v)])),
       }).then((r) => r.json()).then((e) => e.code)
     )).then(done, (e) => done(String(e)));`,
    [CARDS],
  );
  assert.deepEqual(result, CARDS.map(() => 200));
}

/** Opens "/all" with a layout and a theme stored, as a restart would find them. */
async function show(layout, theme) {
  await session.execute(
    `window.__leaving = true;
     localStorage.setItem("vantu_bookmark_layout", arguments[0]);
     localStorage.setItem("theme", arguments[1]);
     location.assign("/all");`,
    [layout, theme],
  );
  // The new page, drawn in the stored layout, with every seeded card.
  return waitFor(
    () =>
      session.execute(
        `if (window.__leaving || !document.querySelector(".card-list--" + arguments[0])) return null;
         const titles = [...document.querySelectorAll('[role="listitem"] article')].map((a) => a.getAttribute("aria-label"));
         return arguments[1].every((title) => titles.includes(title)) ? titles : null;`,
        [layout, CARDS.map((card) => card.title)],
      ),
    `the cards in the ${layout} layout`,
  );
}

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return !!localStorage.getItem('token') && location.pathname === '/inbox'"), "the workspace");
  await session.passOnboarding();
  await seed();
});

after(async () => {
  await session?.close();
});

test("the owner's cards show in every layout, in light and dark", async () => {
  mkdirSync(artifacts, { recursive: true });
  for (const theme of ["light", "dark"]) {
    for (const layout of ["card", "card-simple", "list", "list-simple", "list-simple-title"]) {
      const titles = await show(layout, theme);
      for (const card of CARDS) assert.ok(titles.includes(card.title), `${card.title} in ${layout}`);
      assert.equal(await session.execute("return document.documentElement.classList.contains('dark')"), theme === "dark");
      writeFileSync(new URL(`desktop-card-list-${layout}-${theme}.png`, artifacts), await session.screenshot());
    }
  }
});
