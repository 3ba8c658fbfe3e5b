// The interface's own title bar maximises and restores the undecorated window. Maximising needs a
// window manager to honour the request, so this file runs one on the virtual display.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
let windowManager;
let session;

const windowManagerRunning = () => {
  try {
    return execFileSync("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { encoding: "utf8" }).includes("window id");
  } catch {
    return false;
  }
};

const isMaximized = () =>
  session.executeAsync(`const done = arguments[0];
    window.__VANTU_HOST__.call("window.isMaximized").then(done, (e) => done(String(e)));`);

async function click(label) {
  const button = await session.command("POST", "/element", {
    using: "css selector",
    value: `.window-title-bar button[aria-label="${label}"]`,
  });
  await session.command("POST", `/element/${Object.values(button)[0]}/click`, {});
}

before(async () => {
  windowManager = spawn("openbox", ["--sm-disable"], { env, stdio: "ignore" });
  await waitFor(windowManagerRunning, "the window manager");
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  // The address reaches "/inbox" before the workspace (and its title bar) renders.
  await waitFor(() => session.execute("return !!document.querySelector('.window-title-bar button')"), "the title bar");
  await session.passOnboarding();
});

after(async () => {
  await session?.close();
  windowManager?.kill();
});

test("the title bar maximises the window and restores it", async () => {
  const normal = await session.command("GET", "/window/rect");
  const screen = await session.execute("return [screen.availWidth, screen.availHeight]");
  assert.equal(await isMaximized(), false);

  await click("最大化");
  await waitFor(isMaximized, "the window to be maximised");
  const maximized = await waitFor(async () => {
    const rect = await session.command("GET", "/window/rect");
    return rect.width > normal.width ? rect : null;
  }, "the maximised size");
  assert.deepEqual([maximized.width, maximized.height], screen);
  // The button now offers to restore.
  await waitFor(() => session.execute(`return !!document.querySelector('.window-title-bar button[aria-label="还原"]')`), "the restore button");
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(new URL("desktop-maximised.png", artifacts), await session.screenshot());

  await click("还原");
  await waitFor(async () => !(await isMaximized()), "the window to be restored");
  const restored = await waitFor(async () => {
    const rect = await session.command("GET", "/window/rect");
    return rect.width === normal.width ? rect : null;
  }, "the normal size");
  assert.deepEqual([restored.width, restored.height], [normal.width, normal.height]);
});
