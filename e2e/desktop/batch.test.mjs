// Batch mode in the real app: archive a selection from the library and restore it from the
// archive, with pictures of the batch toolbar in light and dark.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
let session;

const TITLES = ["Batch one", "Batch two", "Batch three", "Stays put"];
const CHOSEN = TITLES.slice(0, 3);

async function seed() {
  const result = await session.executeAsync(
    `const [titles, done] = arguments;
     const origin = window.__VANTU_RUNTIME__.serviceOrigin;
     const token = localStorage.getItem("token");
     const save = (title) => fetch(origin + "/c/api/v2/search_engine/new", {
       method: "POST",
       headers: { Authorization: token },
       body: new URLSearchParams({ type: "0", title, targetURL: "https://batch.example/" + encodeURIComponent(title) }),
     }).then((r) => r.json()).then((e) => e.code);
     titles.reduce((chain, title) => chain.then((codes) => save(title).then((code) => [...codes, code])), Promise.resolve([]))
       .then(done, (e) => done(String(e)));`,
    [TITLES],
  );
  assert.deepEqual(result, TITLES.map(() => 200));
  const folder = await session.executeAsync(
    `const done = arguments[0];
     fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/group/new", {
       method: "POST",
       headers: { Authorization: localStorage.getItem("token") },
       body: new URLSearchParams({ groupName: "Shelf" }),
     }).then((r) => r.json()).then((e) => done(e.code), (e) => done(String(e)));`,
  );
  assert.equal(folder, 200);
}

/** Opens a list route afresh (a theme stored first) and waits for its cards. */
async function open(path, theme, titles) {
  await session.execute(
    `window.__leaving = true; localStorage.setItem("theme", arguments[1]); location.assign(arguments[0]);`,
    [path, theme],
  );
  await waitFor(
    () =>
      session.execute(
        `if (window.__leaving) return false;
         const shown = [...document.querySelectorAll('[role="listitem"] article')].map((a) => a.getAttribute("aria-label"));
         return arguments[0].every((title) => shown.includes(title));`,
        [titles],
      ),
    `${titles.join(", ")} on ${path}`,
  );
}

const shownTitles = () =>
  session.execute(`return [...document.querySelectorAll('[role="listitem"] article')].map((a) => a.getAttribute("aria-label"));`);

/** Ticks the cards' checkboxes and waits for the toolbar to count them. */
async function select(titles) {
  await session.execute(
    `for (const title of arguments[0]) {
       document.querySelector('article[aria-label="' + title + '"] input[type="checkbox"]').click();
     }`,
    [titles],
  );
  await waitFor(
    () =>
      session.execute(
        `const bar = document.querySelector('[role="toolbar"][aria-label="批量操作"]');
         return !!bar && bar.textContent.includes("已选择 " + arguments[0] + " 项");`,
        [titles.length],
      ),
    "the batch toolbar with the count",
  );
}

/** Opens the batch menu and clicks one of its items. */
async function batchMenu(item) {
  await session.execute(`document.querySelector('[role="toolbar"] button[aria-label="批量操作"]').click();`);
  await waitFor(
    () =>
      session.execute(
        `const entry = [...document.querySelectorAll('.ant-dropdown:not(.ant-dropdown-hidden) [role="menuitem"]')]
           .find((el) => el.textContent.trim() === arguments[0]);
         if (!entry) return false;
         entry.click();
         return true;`,
        [item],
      ),
    `the menu item ${item}`,
  );
}

/** Clicks a button or tree entry whose text contains `text` inside the open dialog. */
function inDialog(selector, text) {
  return waitFor(
    () =>
      session.execute(
        `const dialog = [...document.querySelectorAll('.ant-modal')].find((el) => el.offsetParent !== null);
         const target = dialog && [...dialog.querySelectorAll(arguments[0])].find((el) => el.textContent.includes(arguments[1]));
         if (!target) return false;
         target.click();
         return true;`,
        [selector, text],
      ),
    `${text} in the dialog`,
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

test("a selection is archived from the library and restored from the archive", async () => {
  mkdirSync(artifacts, { recursive: true });
  for (const theme of ["dark", "light"]) {
    await open("/all", theme, TITLES);
    await select(CHOSEN);
    assert.equal(await session.execute("return document.documentElement.classList.contains('dark')"), theme === "dark");
    writeFileSync(new URL(`desktop-batch-toolbar-${theme}.png`, artifacts), await session.screenshot());
  }

  await batchMenu("归档");
  await inDialog("button", "确认");
  await waitFor(async () => (await shownTitles()).join() === "Stays put", "only the unselected card left");

  await open("/archive/all", "light", CHOSEN);
  await select(CHOSEN);
  await batchMenu("恢复到...");
  await inDialog(".ant-tree-node-content-wrapper", "Shelf");
  await waitFor(async () => (await shownTitles()).length === 0, "the archive emptied");

  await open("/all", "light", TITLES);
  const archived = await session.executeAsync(
    `const done = arguments[0];
     fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/search_engine/my/archive/count", {
       headers: { Authorization: localStorage.getItem("token") },
     }).then((r) => r.json()).then((e) => done(e.data), (e) => done(String(e)));`,
  );
  assert.equal(archived, 0);
});
