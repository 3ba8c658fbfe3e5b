// Signing out of the desktop app and back in: the sign-in page with the title bar, the way back
// into the embedded library as its owner, a second account on the same library, restarts that
// keep whoever was (or was not) signed in, and the app moved to another Vantu service and back.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { after, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const env = isolatedEnv();
const artifacts = new URL("../artifacts/", import.meta.url);
const outbox = join(env.XDG_DATA_HOME, "pro.vantu.desktop", "library", "outbox");
const build = process.env.VANTU_BUILD ?? resolve(import.meta.dirname, "../../build");
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
let session;

async function start() {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(
    () => session.execute("return !document.body.classList.contains('loading') && !!document.querySelector('#root > *')"),
    "the interface to boot",
  );
}

async function restart() {
  await session.close();
  // The first instance must be gone before the next one claims the single-instance channel.
  await new Promise((resolve) => setTimeout(resolve, 500));
  await start();
}

after(() => session?.close());

const path = () => session.execute("return location.pathname");
const at = (wanted, what) => waitFor(async () => (await path()) === wanted, what);

/**
 * The visible element whose text is `text` (a button's, a menu item's, a heading's), blanks
 * ignored: the component library spaces out two-character Chinese button captions.
 */
async function byText(text) {
  const bare = text.replace(/\s/g, "");
  const xpath = `//*[self::button or self::li or self::span or self::h1][translate(normalize-space(.), " ", "")=${JSON.stringify(bare)}]`;
  return waitFor(async () => {
    const found = await session.command("POST", "/elements", { using: "xpath", value: xpath });
    for (const element of found) {
      const id = element[ELEMENT];
      if (await session.command("GET", `/element/${id}/displayed`)) return id;
    }
    return null;
  }, `"${text}"`);
}

const rect = (id) => session.command("GET", `/element/${id}/rect`);

/**
 * Clicks the element whose text is `text` once it has stopped moving: a dialog zooms in from
 * the pointer, and a click aimed during the animation lands beside its button.
 */
async function click(text) {
  const id = await byText(text);
  let last = await rect(id);
  await waitFor(async () => {
    await new Promise((resolve) => setTimeout(resolve, 150));
    const now = await rect(id);
    const still = JSON.stringify(now) === JSON.stringify(last);
    last = now;
    return still;
  }, `"${text}" to stand still`);
  await session.command("POST", `/element/${id}/click`, {});
}

async function hover(css) {
  const element = await waitFor(
    () => session.command("POST", "/element", { using: "css selector", value: css }).catch(() => null),
    css,
  );
  await session.command("POST", "/actions", {
    actions: [
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [{ type: "pointerMove", origin: { [ELEMENT]: element[ELEMENT] }, x: 0, y: 0 }],
      },
    ],
  });
}

async function typeInto(xpath, text) {
  const element = await waitFor(
    () => session.command("POST", "/element", { using: "xpath", value: xpath }).catch(() => null),
    xpath,
  );
  await session.command("POST", `/element/${element[ELEMENT]}/value`, { text });
}

/** The field a label names, or the one whose accessible name is `name`. */
const fieldLabelled = (label) => `//input[@id=//label[normalize-space(.)=${JSON.stringify(label)}]/@for]`;
const fieldNamed = (name) => `//input[@aria-label=${JSON.stringify(name)}]`;

const userInfo = () =>
  session.executeAsync(`const done = arguments[0];
    fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/userInfo", { headers: { Authorization: localStorage.getItem("token") } })
      .then((r) => r.json()).then((body) => done(body.data), (e) => done(String(e)));`);

/** Runs `script`, reloads the page and waits for the new document's interface. */
async function reloadAfter(script, args = []) {
  await session.execute(`${script} window.__oldDocument = true; location.reload();`, args);
  await waitFor(
    () => session.execute("return !window.__oldDocument && !!document.querySelector('.auth-page')").catch(() => false),
    "the reloaded page",
  );
}

async function save(name) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(new URL(`${name}.png`, artifacts), await session.screenshot());
}

async function signOut() {
  await hover('button[aria-label="设置"]');
  await click("退出登录");
  await click("退出");
  await at("/signin", "the sign-in page");
}

/** The newest code the library at `folder` (the embedded one by default) wrote to its outbox for `address`. */
function lastCode(address, folder = outbox) {
  if (!existsSync(folder)) return undefined;
  const letters = readdirSync(folder)
    .sort()
    .map((name) => readFileSync(join(folder, name), "utf8"))
    .filter((text) => text.startsWith(`To: ${address}\n`));
  return /verification code is (\w+)/.exec(letters.at(-1) ?? "")?.[1];
}

test("signing out shows the sign-in page, and a restart stays signed out", async () => {
  await start();
  await at("/inbox", "the owner's workspace");
  await session.passOnboarding();
  assert.equal((await userInfo()).email, "owner@vantu.local");
  await signOut();
  await byText("登录 Vantu");
  assert.ok(await session.execute("return !!document.querySelector('.window-title-bar button[aria-label]')"));
  assert.equal(await session.execute("return localStorage.getItem('token')"), null);
  await byText("打开本机资料库");
  await save("desktop-signed-out");

  await restart();
  await at("/signin", "the sign-in page after a restart");
  assert.equal(await session.execute("return localStorage.getItem('token')"), null);
  await save("desktop-signed-out-restart");

  // The run-time language and the theme, each read before the page renders.
  for (const [language, theme, heading] of [
    ["en", "dark", "Sign in to Vantu"],
    ["zh", "dark", "登录 Vantu"],
    ["en", "light", "Sign in to Vantu"],
  ]) {
    await reloadAfter("localStorage.setItem('vantu_language', arguments[0]); localStorage.setItem('theme', arguments[1]);", [
      language,
      theme,
    ]);
    await byText(heading);
    await byText(language === "en" ? "Open my local library" : "打开本机资料库");
    await save(`desktop-signed-out-${language}-${theme}`);
  }
  await reloadAfter("localStorage.removeItem('vantu_language'); localStorage.removeItem('theme');");
  await byText("登录 Vantu");
});

test('"Open my local library" returns to the owner\'s workspace, which a restart keeps', async () => {
  await click("打开本机资料库");
  await at("/inbox", "the owner's workspace");
  assert.equal((await userInfo()).email, "owner@vantu.local");
  const before = (await runtime()).serviceOrigin;
  await restart();
  await at("/inbox", "the owner's workspace after a restart");
  assert.equal((await userInfo()).email, "owner@vantu.local");
  // The own library keeps its address over a restart, so links into it (a bookmarklet) keep working.
  assert.equal((await runtime()).serviceOrigin, before);
});

/** Signs in (or up) on the sign-in page by the code the library at `folder` sends. */
async function signInByCode(address, folder = outbox) {
  await click("使用手机号或邮箱继续");
  await typeInto(fieldLabelled("手机号或邮箱"), address);
  await click("继续");
  await byText("输入验证码");
  const code = await waitFor(() => lastCode(address, folder), "the code in the outbox");
  for (const [index, char] of [...code].entries()) {
    await typeInto(fieldNamed(`第 ${index + 1} 位验证码`), char);
  }
}

test("a second account signs up on the same library by e-mail code and stays signed in", async () => {
  await signOut();
  await signInByCode("second@example.org");
  await at("/inbox", "the second account's workspace");
  assert.equal((await userInfo()).email, "second@example.org");
  // The owner's hand-over stays off, so a restart keeps this account.
  await restart();
  await at("/inbox", "the workspace after a restart");
  assert.equal((await userInfo()).email, "second@example.org");
});

/** A stand-alone library service on loopback, as another machine would run it; resolves with its origins. */
async function startOtherService(data) {
  const child = spawn(join(build, "service", "vantu-service"), ["serve", "--data", data, "--listen", "127.0.0.1:0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  const service = (await lines.next()).value;
  const socket = (await lines.next()).value;
  return { child, service, socket };
}

const runtime = () => session.execute("return window.__VANTU_RUNTIME__");

test("the app moves to another Vantu service by its address, keeps it over a restart, and comes back", async () => {
  const data = mkdtempSync(join(tmpdir(), "vantu-other-"));
  const other = await startOtherService(data);
  try {
    // The second account's first visit: its first-run dialog stands over the workspace.
    await session.passOnboarding();
    await session.execute("location.assign('/settings/library')");
    await typeInto(fieldNamed("服务地址"), other.service);
    await click("连接");
    // The interface starts again on the other service, which knows nobody yet.
    await waitFor(async () => (await runtime().catch(() => null))?.serviceOrigin === other.service, "the other service");
    assert.equal((await runtime()).socketOrigin, other.socket);
    await at("/signin", "the other service's sign-in page");
    await signInByCode("far@example.org", join(data, "outbox"));
    await at("/inbox", "the workspace on the other service");
    await session.passOnboarding();
    assert.equal((await userInfo()).email, "far@example.org");

    await restart();
    await at("/inbox", "the other service's workspace after a restart");
    assert.equal((await runtime()).serviceOrigin, other.service);
    assert.equal((await userInfo()).email, "far@example.org");
    await session.execute("location.assign('/settings/library')");
    await waitFor(
      () => session.execute("return document.body.innerText.includes(arguments[0])", ["已连接到 " + other.service]),
      "the page naming the other service",
    );
    await save("desktop-library-other-service");

    // Coming back is its owner returning: the hand-over resumes.
    await click("使用本机资料库");
    await waitFor(async () => (await runtime().catch(() => null))?.serviceOrigin !== other.service, "the own library");
    await at("/inbox", "the owner's workspace");
    assert.equal((await userInfo()).email, "owner@vantu.local");
    await restart();
    await at("/inbox", "the own library after a restart");
    assert.notEqual((await runtime()).serviceOrigin, other.service);
  } finally {
    other.child.kill();
    rmSync(data, { recursive: true, force: true });
  }
});
