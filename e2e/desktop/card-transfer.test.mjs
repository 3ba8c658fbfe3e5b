// Copying and exporting a card from its menu in the real app: WebKit only writes the clipboard
// inside the click that asked, and saves a page's download under the user's folder.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const env = isolatedEnv();
const TITLE = "Lighthouse keeping";
let session;

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return location.pathname === '/inbox'"), "the workspace");
  await session.passOnboarding();
  const code = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/v2/search_engine/new", {
       method: "POST",
       headers: { Authorization: localStorage.getItem("token") ?? sessionStorage.getItem("token") },
       body: new URLSearchParams({ type: "2", title: arguments[0], content: "Trim the wick at dusk." }),
     }).then((r) => r.json()).then((reply) => done(reply.code), (error) => done(String(error)));`,
    [TITLE],
  );
  assert.equal(code, 200);
  await session.execute("location.reload()");
  await waitFor(() => session.execute(`return !!document.querySelector('article[aria-label="' + arguments[0] + '"]')`, [TITLE]), "the card");
  // The toasts the page shows, in order, however briefly.
  await session.execute(
    `window.__toasts = [];
     new MutationObserver(() => {
       for (const toast of document.querySelectorAll(".toast-host [role=status], .toast-host [role=alert]"))
         if (window.__toasts.at(-1) !== toast.textContent) window.__toasts.push(toast.textContent);
     }).observe(document.body, { subtree: true, childList: true, characterData: true });`,
  );
});

after(() => session?.close());

/** Opens the card's menu and its submenu, then clicks the item as the user would. */
async function pick(submenu, item) {
  await session.execute(
    `const card = document.querySelector('article[aria-label="' + arguments[0] + '"]');
     const box = card.getBoundingClientRect();
     card.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: box.x + 20, clientY: box.y + 20 }));`,
    [TITLE],
  );
  await waitFor(
    () =>
      session.execute(
        `const items = () => [...document.querySelectorAll('[role="menuitem"]')];
         items().find((e) => e.textContent === arguments[0])?.dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
         return items().some((e) => e.textContent === arguments[1]);`,
        [submenu, item],
      ),
    `the submenu "${submenu}"`,
  );
  // The submenu slides in: its item takes a click once it has stopped moving.
  let last = "";
  await waitFor(async () => {
    const now = await session.execute(
      `const found = [...document.querySelectorAll('[role="menuitem"]')].find((e) => e.textContent === arguments[0]);
       return JSON.stringify(found?.getBoundingClientRect());`,
      [item],
    );
    const still = now === last;
    last = now;
    return still;
  }, `the item "${item}" to stop moving`);
  await waitFor(async () => {
    try {
      const found = await session.command("POST", "/element", {
        using: "xpath",
        value: `//*[@role='menuitem'][normalize-space(.)='${item}']`,
      });
      await session.command("POST", `/element/${Object.values(found)[0]}/click`, {});
      return true;
    } catch {
      return false;
    }
  }, `the item "${item}"`);
}

const toasts = () => session.execute("return window.__toasts");

test("a card's content is copied once the service's text arrives", async () => {
  await pick("复制", "复制为 Markdown");
  await waitFor(async () => (await toasts()).some((text) => /已复制|复制失败/.test(text)), "the copy's outcome");
  assert.ok((await toasts()).includes("已复制"), `toasts: ${await toasts()}`);
});

test("a card exported as Markdown is saved under its title", async () => {
  await pick("导出", "导出为 Markdown");
  const file = join(env.HOME, `${TITLE}.md`);
  await waitFor(() => existsSync(file), file);
  assert.match(readFileSync(file, "utf8"), /Trim the wick at dusk\./);
});
