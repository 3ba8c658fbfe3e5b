// Adding and finding cards in the real app: a file dropped on the window becomes a file card; the
// add menu, the edit dialog and the search page drawn in light and dark.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
let session;

/** Opens an address of the interface with a theme stored, as a restart would find it. */
async function open(path, theme) {
  await session.execute(
    `window.__leaving = true;
     localStorage.setItem("theme", arguments[1]);
     location.assign(arguments[0]);`,
    [path, theme],
  );
  await waitFor(
    () => session.execute(`return !window.__leaving && !!document.querySelector('[role="list"], [role="tablist"]')`),
    `${path} drawn`,
  );
}

/** Clicks the first element matching `selector` whose text is `text`; false when there is none. */
function clickText(selector, text) {
  return session.execute(
    `const hit = [...document.querySelectorAll(arguments[0])].find((e) => e.textContent.trim() === arguments[1]);
     hit?.click();
     return !!hit;`,
    [selector, text],
  );
}

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return !!localStorage.getItem('token') && location.pathname === '/inbox'"), "the workspace");
  await session.passOnboarding();
});

after(async () => {
  await session?.close();
});

test("a file dropped on the window becomes a file card", async () => {
  // WebDriver cannot drag from the desktop; the host hands drops to the page as they come, so the
  // page receives the same events a drop from the file manager brings.
  await session.execute(
    `const data = new DataTransfer();
     data.items.add(new File(["Tide tables for the northern coast"], "field-notes.txt", { type: "text/plain" }));
     for (const type of ["dragenter", "dragover", "drop"]) {
       window.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
     }`,
  );
  const card = await waitFor(
    () =>
      session.execute(
        `const card = [...document.querySelectorAll('[role="listitem"] article')].find((a) => a.getAttribute("aria-label") === "field-notes.txt");
         return card ? card.textContent : null;`,
      ),
    "the dropped file's card",
  );
  assert.match(card, /文件/);
  const saved = await session.executeAsync(
    `const done = arguments[0];
     fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/v2/search_engine/my?page=1", {
       headers: { Authorization: localStorage.getItem("token") },
     }).then((r) => r.json()).then((e) => done(e.data.map((c) => [c.title, c.type])), (e) => done(String(e)));`,
  );
  assert.deepEqual(saved, [["field-notes.txt", 6]]);
});

test("the add menu, the edit dialog and the search page, light and dark", async () => {
  mkdirSync(artifacts, { recursive: true });
  for (const theme of ["light", "dark"]) {
    await open("/inbox", theme);
    await waitFor(
      () => session.execute(`const b = document.querySelector('button[aria-label="添加"]'); b?.click(); return !!b;`),
      "the add button",
    );
    await waitFor(() => session.execute(`return !!document.querySelector('.ant-dropdown:not(.ant-dropdown-hidden) [role="menuitem"]')`), "the add menu");
    writeFileSync(new URL(`desktop-add-menu-${theme}.png`, artifacts), await session.screenshot());

    await open("/inbox", theme);
    await waitFor(
      () =>
        session.execute(
          `const card = document.querySelector('[role="listitem"] article');
           if (!card) return false;
           const box = card.getBoundingClientRect();
           card.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true, clientX: box.x + 20, clientY: box.y + 20 }));
           return true;`,
        ),
      "a card to edit",
    );
    await waitFor(() => clickText('[role="menuitem"]', "编辑信息"), "the card menu's edit item");
    await waitFor(() => session.execute(`return document.querySelector(".edit-dialog")?.textContent.includes("编辑信息") ?? false`), "the edit dialog");
    writeFileSync(new URL(`desktop-edit-dialog-${theme}.png`, artifacts), await session.screenshot());

    await open(`/search?q=${encodeURIComponent("field")}`, theme);
    await waitFor(
      () => session.execute(`return document.querySelector('[role="tabpanel"]')?.textContent.includes("field-notes.txt") ?? false`),
      "the search result",
    );
    writeFileSync(new URL(`desktop-search-page-${theme}.png`, artifacts), await session.screenshot());
  }
});
