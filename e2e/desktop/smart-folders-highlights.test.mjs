// The smart-folder dialog and the highlights page in the real app, in both themes.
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

async function open(path, ready) {
  await session.execute(`window.__leaving = true; location.assign(arguments[0]);`, [path]);
  await waitFor(() => session.execute(`return !window.__leaving && !!document.querySelector(arguments[0])`, [ready]), path);
}

const shown = (selector) => () => session.execute(`return !!document.querySelector(arguments[0])`, [selector]);

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return !!localStorage.getItem('token') && location.pathname === '/inbox'"), "the workspace");
  await session.passOnboarding();
});

after(async () => {
  await session?.close();
});

test("the smart-folder dialog counts matches, and the highlights page shows every mark", async () => {
  const card = await api("/v2/search_engine/new", {
    type: "0",
    title: "Tides explained",
    targetURL: "https://tides.example/",
    content: "<article><p>The moon pulls the oceans.</p></article>",
    starTarget: "true",
  });
  for (const [text, colorType] of [["The moon pulls", "1"], ["the oceans", "3"]]) {
    await api("/articleMark/new", {
      cardId: card.userSearchEngineID,
      startParentIndex: "0",
      startParentTagName: "P",
      startTextOffset: "0",
      endParentIndex: "0",
      endParentTagName: "P",
      endTextOffset: String(text.length),
      text,
      seq: "0",
      links: "[]",
      colorType,
      type: "0",
    });
  }
  mkdirSync(artifacts, { recursive: true });
  for (const theme of ["light", "dark"]) {
    await session.execute(`localStorage.setItem("theme", arguments[0]);`, [theme]);
    await open("/inbox", '[role="tree"]');
    await session.execute(`document.querySelector('button[aria-label="新建智能文件夹"]').click();`);
    await waitFor(shown('[role="dialog"][aria-labelledby]'), "the smart-folder dialog");
    await waitFor(
      () => session.execute(`return [...document.querySelectorAll('[role="dialog"] button')].some((b) => /个匹配/.test(b.textContent))`),
      "the match count",
    );
    writeFileSync(new URL(`desktop-smart-folder-dialog-${theme}.png`, artifacts), await session.screenshot());

    await open("/highlights/all", '[role="list"] article');
    const marks = await session.execute(`return document.querySelectorAll('[role="list"] article').length`);
    assert.equal(marks, 2);
    writeFileSync(new URL(`desktop-highlights-${theme}.png`, artifacts), await session.screenshot());
  }
});
