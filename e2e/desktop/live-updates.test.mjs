// The event socket in the real app: the host hands the embedded service's socket origin to the
// page, and a card saved through the API link from outside the window shows in the open list
// within a second, long before the change poll would bring it. The app's pages may raise system
// notifications without asking.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const env = isolatedEnv();
let session;

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return !!localStorage.getItem('token') && location.pathname === '/inbox'"), "the workspace");
  await session.passOnboarding();
});

after(async () => {
  await session?.close();
});

test("the app's pages start with notifications granted", async () => {
  assert.equal(await session.execute("return Notification.permission"), "granted");
});

test("a card saved through the API link appears in the open list at once", async () => {
  const runtime = await session.execute("return window.__VANTU_RUNTIME__");
  assert.match(runtime.socketOrigin, /^http:\/\/127\.0\.0\.1:\d+$/);
  assert.notEqual(runtime.socketOrigin, runtime.serviceOrigin);
  const key = await session.executeAsync(
    `const done = arguments[0];
     fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/user/createApiKey", {
       method: "POST",
       headers: { Authorization: localStorage.getItem("token") },
     }).then((r) => r.json()).then((e) => done(e.data), (e) => done(String(e)));`,
  );
  assert.match(key, /^vk_/);
  // The list is up and the poll has had its first look.
  await waitFor(() => session.execute(`return !!document.querySelector('[role="list"]')`), "the card list");
  await new Promise((resolve) => setTimeout(resolve, 500));

  const reply = await fetch(`${runtime.serviceOrigin}/c/api/save/${key}`, {
    method: "POST",
    body: new URLSearchParams({ url: "http://127.0.0.1:9/outside", title: "Saved from outside" }),
  });
  assert.equal((await reply.json()).code, 200);
  await waitFor(
    () =>
      session.execute(
        `return [...document.querySelectorAll('[role="listitem"] article')].some((a) => a.getAttribute("aria-label") === "Saved from outside");`,
      ),
    "the card saved elsewhere in the list",
    1000,
  );
});
