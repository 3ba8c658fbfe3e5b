// Highlights in the real app: one of every colour and a note, still there after the app restarts,
// looked at in light and dark.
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
  ).join("");

// Swatch names as the tooltip gives them, by colour type 1–5.
const SWATCHES = ["黄色", "绿色", "蓝色", "粉色", "紫色"];

const startApp = async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return !!localStorage.getItem('token') && location.pathname === '/inbox'"), "the workspace");
};

async function openReader(id, theme = "light") {
  await session.execute(
    `window.__leaving = true;
     localStorage.setItem("theme", arguments[1]);
     location.assign("/card?id=" + arguments[0]);`,
    [id, theme],
  );
  await waitFor(
    () => session.execute(`const c = document.querySelector(".reader-column.is-shown"); return !window.__leaving && c && getComputedStyle(c).opacity === "1";`),
    "the article faded in",
  );
}

/** Selects `words` of paragraph `n` as a mouse would and lets go; the tooltip follows. */
async function select(n, words) {
  // Scrolling closes the tooltip, so the paragraph is brought into view first.
  await session.executeAsync(
    `const [n, done] = arguments;
     document.querySelectorAll(".reader-page p")[n].scrollIntoView({ block: "center" });
     setTimeout(done, 300);`,
    [n],
  );
  await session.execute(
    `const [n, words] = arguments;
     const p = document.querySelectorAll(".reader-page p")[n];
     const text = p.firstChild;
     const at = text.data.indexOf(words);
     const range = document.createRange();
     range.setStart(text, at);
     range.setEnd(text, at + words.length);
     const selection = getSelection();
     selection.removeAllRanges();
     selection.addRange(range);
     p.dispatchEvent(new MouseEvent("mouseup", { bubbles: true }));`,
    [n, words],
  );
  await waitFor(() => session.execute(`return !!document.querySelector('[role="toolbar"].mark-tooltip')`), "the mark tooltip");
}

const press = (name) =>
  session.execute(
    `const button = document.querySelector('.mark-tooltip [aria-label="' + arguments[0] + '"]');
     button?.click();
     return !!button;`,
    [name],
  );

const storedMarks = () =>
  session.execute(
    `return [...document.querySelectorAll(".reader-page span[data-mark-id]")].map((s) => ({
       id: s.getAttribute("data-mark-id"), color: s.getAttribute("data-mark-color-type"), text: s.textContent }));`,
  );

before(async () => {
  await startApp();
  await session.passOnboarding();
  mkdirSync(artifacts, { recursive: true });
});

after(async () => {
  await session?.close();
});

test("highlights of every colour and a note are where they were after a restart", async () => {
  const cardId = await session.executeAsync(
    `const [content, done] = arguments;
     const origin = window.__VANTU_RUNTIME__.serviceOrigin;
     fetch(origin + "/c/api/v2/search_engine/new", { method: "POST", headers: { Authorization: localStorage.getItem("token") },
       body: new URLSearchParams({ type: "1", title: "Reading the tides", content }) })
       .then((r) => r.json()).then((e) => done(e.data.userSearchEngineID), (e) => done(String(e)));`,
    [ARTICLE],
  );
  await openReader(cardId);

  for (const [i, name] of SWATCHES.entries()) {
    await select(i, "the birds that feed there");
    assert.ok(await press(name), `the ${name} swatch`);
    await waitFor(async () => (await storedMarks()).filter((m) => m.id.length === 19).length === i + 1, `mark ${i + 1} stored`);
  }
  // A note on the first mark.
  await session.execute(`document.querySelector(".reader-page span[data-mark-id]").click();`);
  await waitFor(() => session.execute(`return !!document.querySelector(".mark-tooltip")`), "the tooltip of a mark");
  await press("笔记");
  const area = await waitFor(() => session.execute(`return document.querySelector(".mark-note-form textarea")`), "the note form");
  await session.command("POST", `/element/${Object.values(area)[0]}/value`, { text: "Birds follow the water" });
  await session.execute(`document.querySelector(".mark-note-form textarea").blur();`);
  await waitFor(() => session.execute(`const icon = document.querySelector(".reader-page .markNote"); return icon && !icon.hidden;`), "the note icon");
  // The note has reached the service before the app goes.
  await waitFor(
    () =>
      session.executeAsync(
        `const [id, done] = arguments;
         fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/norm/mark/list?asc=false&engineID=" + id, { headers: { Authorization: localStorage.getItem("token") } })
           .then((r) => r.json()).then((e) => done(e.data.list.some((m) => m.noteText === "Birds follow the water")), () => done(false));`,
        [cardId],
      ),
    "the note stored",
  );
  const made = await storedMarks();

  await session.close();
  await startApp();
  await openReader(cardId);
  await waitFor(async () => (await storedMarks()).length === made.length, "the marks drawn again");
  assert.deepEqual(await storedMarks(), made);
  assert.deepEqual(
    made.map((m) => m.color),
    ["1", "2", "3", "4", "5"],
  );
  await session.execute(`document.querySelector(".reader-page .markNote").click();`);
  const note = await waitFor(() => session.execute(`return document.querySelector(".mark-note-form")?.textContent`), "the note");
  assert.match(note, /Birds follow the water/);
  await session.execute(`document.querySelector(".reader-page p").scrollIntoView({ block: "start" }); document.body.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));`);
  writeFileSync(new URL("desktop-highlighter-light.png", artifacts), await session.screenshot());

  await openReader(cardId, "dark");
  await waitFor(async () => (await storedMarks()).length === made.length, "the marks in dark");
  await session.execute(`document.querySelector(".reader-page p").scrollIntoView({ block: "start" });`);
  writeFileSync(new URL("desktop-highlighter-dark.png", artifacts), await session.screenshot());
});
