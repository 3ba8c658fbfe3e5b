// The main window comes back where and how big it was when the app last quit.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const binary = process.env.VANTU_DESKTOP;
const stateFile = (env) => join(env.XDG_CONFIG_HOME, "pro.vantu.desktop", ".window-state");

test("a saved size and position are restored, and the new ones saved at exit", async () => {
  const env = isolatedEnv();
  mkdirSync(join(env.XDG_CONFIG_HOME, "pro.vantu.desktop"), { recursive: true });
  const saved = { width: 1200, height: 820, x: 120, y: 60, maximized: false, visible: true, decorated: false, fullscreen: false };
  writeFileSync(stateFile(env), JSON.stringify({ main: saved }));

  const session = await DesktopSession.start({ binary, args: ["--automation"], env });
  try {
    const rect = await session.command("GET", "/window/rect");
    assert.deepEqual(rect, { x: 120, y: 60, width: 1200, height: 820 });
    await session.command("POST", "/window/rect", { x: 200, y: 100, width: 1100, height: 800 });
    await waitFor(async () => (await session.command("GET", "/window/rect")).x === 200, "the window to move");
  } finally {
    await session.close();
  }
  await waitFor(() => {
    if (!existsSync(stateFile(env))) return false;
    return JSON.parse(readFileSync(stateFile(env), "utf8")).main.x === 200;
  }, "the window state to be written");
  assert.deepEqual(JSON.parse(readFileSync(stateFile(env), "utf8")).main, {
    ...saved,
    x: 200,
    y: 100,
    width: 1100,
    height: 800,
  });
});

test("a corrupt state file opens the window at its configured size", async () => {
  const env = isolatedEnv();
  mkdirSync(join(env.XDG_CONFIG_HOME, "pro.vantu.desktop"), { recursive: true });
  writeFileSync(stateFile(env), "{ not json");
  const session = await DesktopSession.start({ binary, args: ["--automation"], env });
  try {
    const rect = await session.command("GET", "/window/rect");
    assert.equal(rect.width, 1024);
    assert.equal(rect.height, 768);
  } finally {
    await session.close();
  }
});
