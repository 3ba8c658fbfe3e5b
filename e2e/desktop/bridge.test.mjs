// Page → host calls over the bridge, and the pop-up windows a page opens.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const env = isolatedEnv();
let session;

/** Sends one call to the host; gives {resolved} or {rejected}. */
function hostCall(call) {
  return session.executeAsync(
    `const done = arguments[1];
     const { op, ...args } = arguments[0];
     window.__VANTU_HOST__.call(op, args).then((resolved) => done({ resolved }), (e) => done({ rejected: String(e.message ?? e) }));`,
    [call],
  );
}

/** What a page without the host's key gets when it calls the host directly. */
function postWithoutKey() {
  return session.executeAsync(`const done = arguments[0];
    window.webkit.messageHandlers.vantu.postMessage({ op: "window.isMaximized" })
      .then((resolved) => done({ resolved }), (e) => done({ rejected: String(e.message ?? e) }));`);
}

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return document.readyState === 'complete'"), "the start page");
});

after(() => session?.close());

test("window calls are answered and bad calls refused", async () => {
  const cases = [
    [{ op: "window.isMaximized" }, { resolved: false }],
    [{ op: "window.setFocus" }, { resolved: null }],
    [{ op: "open", url: "file:///etc/passwd" }, { rejected: "refused to open a link of this kind" }],
    [{ op: "open", url: "javascript:alert(1)" }, { rejected: "refused to open a link of this kind" }],
    [{ op: "open" }, { rejected: "open needs a url" }],
    [{ op: "format.disk" }, { rejected: "unknown host call format.disk" }],
    [{ op: 7 }, { rejected: "a host call names its op" }],
  ];
  for (const [call, expected] of cases) assert.deepEqual(await hostCall(call), expected, JSON.stringify(call));
  assert.deepEqual(await postWithoutKey(), { rejected: "the host does not answer this page" });
});

test("a pop-up keeps its opener, has the size asked for and no bridge", async () => {
  const main = await session.command("GET", "/window");
  // Pages may open windows only from a user's click, as the sign-in buttons do.
  await session.execute(`const button = document.createElement("button");
    button.id = "open-popup";
    button.style = "position: fixed; left: 0; top: 0; z-index: 9999";
    button.textContent = "Sign in";
    button.onclick = () => window.open(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/health", "auth", "width=480,height=640");
    document.body.append(button);`);
  const button = await session.command("POST", "/element", { using: "css selector", value: "#open-popup" });
  await session.command("POST", `/element/${Object.values(button)[0]}/click`, {});
  const handles = await waitFor(async () => {
    const all = await session.command("GET", "/window/handles");
    return all.length === 2 ? all : null;
  }, "the pop-up window");
  await session.command("POST", "/window", { handle: handles.find((h) => h !== main) });
  await waitFor(() => session.execute("return document.readyState === 'complete'"), "the pop-up page");
  assert.deepEqual(await session.execute("return [innerWidth, innerHeight]"), [480, 640]);
  assert.equal(await session.execute("return window.opener !== null"), true);
  assert.equal(await session.execute("return typeof window.__VANTU_HOST__"), "undefined");
  assert.deepEqual(await postWithoutKey(), { rejected: "the host does not answer this page" });
  await session.command("DELETE", "/window");
  await session.command("POST", "/window", { handle: main });
});

test("closing through the bridge quits the app and saves the window state", async () => {
  // The window may be gone before the driver hears back from the page, so its answer is not awaited.
  await session.execute("window.__VANTU_HOST__.call('window.close'); return true").catch(() => {});
  const stateFile = join(env.XDG_CONFIG_HOME, "pro.vantu.desktop", ".window-state");
  await waitFor(() => existsSync(stateFile), "the window state to be saved");
  assert.equal(JSON.parse(readFileSync(stateFile, "utf8")).main.visible, true);
});
