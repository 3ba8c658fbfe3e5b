// The AI insight panel and the assistant in the real app, with the service's own local AI: the
// insight is generated and drawn, and an answer streams into the assistant in WebKitGTK, looked
// at in light and dark.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
let session;

const TOPICS = ["gravity", "the moon", "the sun", "the shore", "tables", "the birds"];
const ARTICLE =
  `<h1 class="reader-title">Reading the tides</h1><h2>Why tides happen</h2>` +
  TOPICS.map(
    (topic, i) =>
      `<p>Paragraph ${i + 1} about ${topic}: the estuary fills and empties with every tide, and the birds that feed there follow the water line as it moves across the mud.</p>`,
  ).join("") +
  `<h2>Spring and neap tides</h2><p>Spring tides come when the sun and the moon pull in line, so the water climbs higher than on any other day of the month.</p>`;

async function openReader(id, theme) {
  await session.execute(
    `window.__leaving = true;
     localStorage.setItem("theme", arguments[1]);
     location.assign("/card?id=" + arguments[0]);`,
    [id, theme],
  );
  await waitFor(
    () =>
      session.execute(
        `const c = document.querySelector(".reader-column.is-shown"); return !window.__leaving && c && getComputedStyle(c).opacity === "1";`,
      ),
    "the article faded in",
  );
}

/** Clicks the first element matching `selector` whose text or accessible name is `name`. */
const click = (selector, name) =>
  session.execute(
    `const hit = [...document.querySelectorAll(arguments[0])].find(
       (e) => e.getAttribute("aria-label") === arguments[1] || e.textContent.trim() === arguments[1]);
     hit?.click();
     return !!hit;`,
    [selector, name],
  );

const panelHeadings = () =>
  session.execute(`return [...document.querySelectorAll(".insight-panel h3")].map((h) => h.textContent);`);

const answerText = () =>
  session.execute(`return document.querySelector('.assistant [role="region"]')?.textContent ?? null;`);

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(
    () => session.execute("return !!localStorage.getItem('token') && location.pathname === '/inbox'"),
    "the workspace",
  );
  await session.passOnboarding();
  mkdirSync(artifacts, { recursive: true });
});

after(async () => {
  await session?.close();
});

test("an article's insight is generated and an answer streams into the assistant", async () => {
  const cardId = await session.executeAsync(
    `const [content, done] = arguments;
     fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/v2/search_engine/new", {
       method: "POST", headers: { Authorization: localStorage.getItem("token") },
       body: new URLSearchParams({ type: "0", title: "Reading the tides", targetURL: "https://coast.example.org/tides", content }) })
       .then((r) => r.json()).then((e) => done(e.data.userSearchEngineID), (e) => done(String(e)));`,
    [ARTICLE],
  );
  await openReader(cardId, "light");

  // The insight switch, then "Insight" in the panel; the service makes it on its own.
  assert.ok(await click(".reader-header button", "洞察"), "the insight switch");
  await waitFor(() => click(".insight-panel button", "洞察"), "the panel's generate button");
  await waitFor(async () => (await panelHeadings()).length === 3, "the three sections", 30_000);
  assert.deepEqual(await panelHeadings(), [
    "快读 / Quick Read",
    "关键问题 / Key Questions",
    "幻影高亮 / Ghost Highlights",
  ]);
  // The ghost highlights are drawn in the article.
  await waitFor(
    () => session.execute(`return document.querySelectorAll('.reader-page span[data-mark-source-type="1"]').length > 0`),
    "the ghost highlights drawn",
  );
  writeFileSync(new URL("desktop-insight-panel-light.png", artifacts), await session.screenshot());

  // The toolbar's prompt menu asks about the whole article at once.
  assert.ok(await click(".reader-toolbar button", "问 AI"), "the assistant button");
  await waitFor(() => click('[role="menuitem"]', "简单总结"), "the prompt menu");
  await waitFor(() => session.execute(`return !!document.querySelector(".assistant")`), "the assistant");

  // While it runs the answer grows, piece by piece, behind "Stop".
  const seen = [];
  await waitFor(async () => {
    const running = await session.execute(
      `return [...document.querySelectorAll(".assistant__footer button")].some((b) => b.textContent.trim() === "停止");`,
    );
    const text = await answerText();
    if (running && text && !seen.includes(text)) seen.push(text);
    return seen.length >= 2;
  }, "the answer arriving in pieces");
  writeFileSync(new URL("desktop-assistant-streaming-light.png", artifacts), await session.screenshot());
  await waitFor(
    () =>
      session.execute(
        `return [...document.querySelectorAll(".assistant__footer button")].some((b) => b.textContent.trim() === "复制");`,
      ),
    "the answer done",
    30_000,
  );
  const full = await answerText();
  assert.ok(full.startsWith(seen[0]) && full.length > seen[0].length, "the answer grew from its first piece");
  assert.match(full, /^\[1\] “/);
  writeFileSync(new URL("desktop-assistant-light.png", artifacts), await session.screenshot());

  // The same in the dark theme: the insight is kept, so the panel shows it at once.
  await openReader(cardId, "dark");
  assert.ok(await click(".reader-header button", "洞察"), "the insight switch");
  await waitFor(async () => (await panelHeadings()).length === 3, "the kept insight");
  writeFileSync(new URL("desktop-insight-panel-dark.png", artifacts), await session.screenshot());
  assert.ok(await click(".reader-toolbar button", "问 AI"), "the assistant button");
  await waitFor(() => click('[role="menuitem"]', "提问更多问题..."), "the prompt menu's last entry");
  await waitFor(
    () => session.execute(`return document.querySelectorAll('.assistant [role="option"]').length > 0`),
    "the suggested questions",
  );
  writeFileSync(new URL("desktop-assistant-dark.png", artifacts), await session.screenshot());
});
