// The library and tag sidebars in the real app: cards dragged from the list onto a folder and
// onto a tag with WebKitGTK's drag events, and both sidebars in both themes.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
let session;

/** One call to the embedded service with the app's own session; gives the envelope's data. */
async function api(path, form) {
  const reply = await session.executeAsync(
    `const [path, form, done] = arguments;
     const origin = window.__VANTU_RUNTIME__.serviceOrigin;
     fetch(origin + "/c/api" + path, {
       method: form ? "POST" : "GET",
       headers: { Authorization: localStorage.getItem("token") },
       body: form ? new URLSearchParams(form) : undefined,
     }).then((r) => r.json()).then(done, (e) => done({ code: String(e) }));`,
    [path, form ?? null],
  );
  assert.equal(reply.code, 200, `${path}: ${JSON.stringify(reply)}`);
  return reply.data;
}

async function open(path) {
  await session.execute(`window.__leaving = true; location.assign(arguments[0]);`, [path]);
  await waitFor(() => session.execute(`return !window.__leaving && !!document.querySelector('[role="tree"]')`), path);
}

/** The element's centre in the viewport. */
function centre(selector) {
  return session.execute(
    `const box = document.querySelector(arguments[0]).getBoundingClientRect();
     return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`,
    [selector],
  );
}

/**
 * Drags one element onto another with WebKit's own drag events and data transfer: WebKitWebDriver's
 * pointer actions do not start a native drag session under Xvfb, so the events a drag session
 * sends are dispatched in order, sharing one DataTransfer as a real drag does.
 */
async function drag(from, to) {
  const result = await session.execute(
    `const [from, to] = arguments;
     const source = document.querySelector(from);
     const target = document.querySelector(to);
     if (!source || !target) return "missing";
     const data = new DataTransfer();
     const box = target.getBoundingClientRect();
     const at = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
     const fire = (element, type) =>
       element.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data, ...at }));
     fire(source, "dragstart");
     fire(target, "dragenter");
     fire(target, "dragover");
     fire(target, "drop");
     fire(source, "dragend");
     return data.getData("text");`,
    [from, to],
  );
  assert.notEqual(result, "missing");
}

const cardSelector = (title) => `[role="listitem"] article[aria-label="${title}"]`;
const rowSelector = (key) => `[role="treeitem"][data-tree-key="${key}"]`;

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return !!localStorage.getItem('token') && location.pathname === '/inbox'"), "the workspace");
  await session.passOnboarding();
});

after(async () => {
  await session?.close();
});

test("a card dragged onto a folder moves and onto a tag is tagged, in WebKitGTK", async () => {
  const folder = await api("/group/new", { groupName: "Desk folder" });
  const [tag] = await api("/v2/tag/new", { linkedName: "Desk tag" });
  const card = await api("/v2/search_engine/new", { type: "0", title: "Dragged card", targetURL: "https://drag.example/" });

  await open("/inbox");
  await waitFor(() => session.execute(`return !!document.querySelector(arguments[0])`, [cardSelector("Dragged card")]), "the card");
  await drag(cardSelector("Dragged card"), rowSelector(folder.groupId));
  await waitFor(async () => {
    const cards = await api(`/group/search_engine/all?groupId=${encodeURIComponent(folder.groupId)}`);
    return cards.some((c) => c.userSearchEngineID === card.userSearchEngineID);
  }, "the card in the folder");

  await open(`/folder?id=${encodeURIComponent(folder.groupId)}`);
  await waitFor(() => session.execute(`return !!document.querySelector(arguments[0])`, [cardSelector("Dragged card")]), "the card in the folder's list");
  await open("/tag?id=untagged");
  await waitFor(() => session.execute(`return !!document.querySelector(arguments[0])`, [cardSelector("Dragged card")]), "the untagged card");
  await drag(cardSelector("Dragged card"), rowSelector(tag.tagID));
  await waitFor(async () => {
    const detail = await api(`/v4/bookmark/detail?bookmarkId=${encodeURIComponent(card.userSearchEngineID)}`);
    return (detail.tags ?? []).some((t) => t.tagID === tag.tagID);
  }, "the card tagged");
});

test("both sidebars in light and dark", async () => {
  mkdirSync(artifacts, { recursive: true });
  for (const theme of ["light", "dark"]) {
    for (const [name, path] of [["library", "/inbox"], ["tags", "/tag?id=untagged"]]) {
      await session.execute(`localStorage.setItem("theme", arguments[0]);`, [theme]);
      await open(path);
      assert.equal(await session.execute("return document.documentElement.classList.contains('dark')"), theme === "dark");
      writeFileSync(new URL(`desktop-sidebar-${name}-${theme}.png`, artifacts), await session.screenshot());
    }
  }
});
