// The real desktop host under Xvfb, driven through WebKitWebDriver.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const binary = process.env.VANTU_DESKTOP;
const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
const launchLink = "vantu://unishare?name=first%20one";
let session;

function launch(args) {
  const started = Date.now();
  return new Promise((resolve) => {
    const child = spawn(binary, args, { env, stdio: "ignore" });
    child.on("exit", (code) => resolve({ code, ms: Date.now() - started }));
  });
}

before(async () => {
  assert.ok(binary, "VANTU_DESKTOP names the vantu-desktop executable");
  session = await DesktopSession.start({ binary, args: ["--automation", launchLink], env });
  await waitFor(
    () => session.execute("return document.readyState === 'complete' && !document.body.classList.contains('loading')"),
    "the interface to boot",
  );
});

after(async () => {
  if (session) await session.close();
});

test("the start page is shown in a window of at least 1024 x 768", async () => {
  const rect = await session.command("GET", "/window/rect");
  assert.ok(rect.width >= 1024 && rect.height >= 768, JSON.stringify(rect));
  // The start page is "Vantu Desktop" until the interface takes over the title.
  assert.equal(await session.execute("return document.title"), "Vantu");
  assert.equal(await session.execute("return location.origin"), "vantu-app://localhost");
  // Signed in as the embedded library's owner, the app opens the workspace.
  await waitFor(async () => (await session.execute("return location.pathname")) === "/inbox", "the inbox");
  // The route changes before the workspace has painted; a loaded machine shows the gap.
  await waitFor(() => session.execute("return !!document.querySelector('nav') && document.fonts.status === 'loaded'"), "the workspace");
  await session.passOnboarding();
  const png = await session.screenshot();
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(new URL("desktop-start.png", artifacts), png);
  assert.equal(png.subarray(1, 4).toString(), "PNG");
  // A blank page compresses to a few KiB; the start page's logo and text make it far larger.
  assert.ok(png.length > 10 * 1024, `screenshot of ${png.length} bytes looks blank`);
});

test("the launch link is handed to the first page", async () => {
  assert.equal(await session.execute("return window.urlSchemeRequest"), launchLink);
});

test("the interface reaches the embedded library service as its signed-in owner", async () => {
  const reply = await session.executeAsync(`const done = arguments[0];
    // Handed over in the start address; the session gate may already have stored it.
    const token = new URLSearchParams(location.search).get("token") ?? localStorage.getItem("token") ?? sessionStorage.getItem("token");
    fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/userInfo", { headers: { Authorization: token } })
      .then((r) => r.json()).then(done, (e) => done(String(e)));`);
  assert.equal(reply.code, 200, JSON.stringify(reply));
  assert.equal(reply.data.email, "owner@vantu.local");
  assert.match(await session.execute("return window.__VANTU_RUNTIME__.serviceOrigin"), /^http:\/\/127\.0\.0\.1:\d+$/);
});

test("a client route loads the interface", async () => {
  const ok = await session.execute(
    "return fetch('/inbox').then(r => r.text()).then(t => t.includes('<div id=\"root\"') || t.includes('<main'))",
  );
  assert.ok(ok);
});

test("vantu: links are registered to this executable for the current user", () => {
  const defaults = readFileSync(join(env.XDG_CONFIG_HOME, "mimeapps.list"), "utf8");
  assert.match(defaults, /^x-scheme-handler\/vantu=pro\.vantu\.desktop\.desktop$/m);
  const entry = readFileSync(join(env.XDG_DATA_HOME, "applications", "pro.vantu.desktop.desktop"), "utf8");
  assert.ok(entry.includes(`Exec="${binary}" %u\n`), entry);
  assert.match(entry, /^MimeType=x-scheme-handler\/vantu;$/m);
});

test("a second launch hands its link to the running window and exits", async () => {
  await session.execute(
    "window.__received = []; window.__VANTU_HOST__.listen('scheme-request-received', p => window.__received.push(p)); return true",
  );
  const link = "vantu://unishare?name=a%20b'c";
  const second = await launch([link]);
  assert.equal(second.code, 0);
  assert.ok(second.ms < 2000, `second launch took ${second.ms} ms`);
  const received = await waitFor(async () => {
    const got = await session.execute("return window.__received");
    return got.length ? got : null;
  }, "the scheme-request-received event");
  assert.deepEqual(received, [link]);

  const empty = await launch([]);
  assert.equal(empty.code, 0);
  await waitFor(async () => (await session.execute("return window.__received")).length === 2, "the empty event");
  assert.deepEqual(await session.execute("return window.__received"), [link, ""]);
});
