// Self-update of a per-user installation: a local update service offers a newer build (made by
// the build for this test, trusting the test key). A tampered package is refused and the app keeps
// running; the real one installs, the app quits and comes back as the new version.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, readlinkSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const root = resolve(import.meta.dirname, "../..");
const build = process.env.VANTU_BUILD ?? join(root, "build");
const env = isolatedEnv();
const app = join(env.XDG_DATA_HOME, "pro.vantu.desktop", "app");
const log = join(env.XDG_STATE_HOME, "pro.vantu.desktop", "vantu-desktop.log");
const artifacts = new URL("../artifacts/", import.meta.url);
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const NEW_VERSION = "99.0.0";

/** The update package of the newer build, its signature, and a copy with one byte flipped. */
function makePackages() {
  const work = mkdtempSync(join(tmpdir(), "vantu-update-"));
  mkdirSync(join(work, "tree/bin"), { recursive: true });
  execFileSync("install", ["-m", "0755", "-s", join(build, "shell/vantu-desktop-update-new"), join(work, "tree/bin/vantu-desktop")]);
  execFileSync("cmake", ["-E", "tar", "cf", join(work, "good.zip"), "--format=zip", "bin"], { cwd: join(work, "tree") });
  execFileSync("minisign", ["-S", "-s", join(build, "shell/update-test-key/key.sec"), "-m", join(work, "good.zip"), "-x", join(work, "good.sig")]);
  const good = readFileSync(join(work, "good.zip"));
  const tampered = Buffer.from(good);
  tampered[tampered.length >> 1] ^= 1;
  return { good, tampered, signature: readFileSync(join(work, "good.sig")).toString("base64") };
}

const packages = makePackages();
const served = { package: "tampered", requests: [] };
const server = createServer((request, response) => {
  served.requests.push(request.url);
  const base = `http://127.0.0.1:${server.address().port}`;
  if (request.url === "/update.json") {
    response.setHeader("Content-Type", "application/json");
    response.end(JSON.stringify({
      version: NEW_VERSION,
      notes: "A newer build",
      pub_date: "2026-12-15T09:00:00Z",
      platforms: { "linux-x86_64": { url: `${base}/${served.package}.zip`, signature: packages.signature } },
    }));
  } else if (request.url === "/good.zip" || request.url === "/tampered.zip") {
    response.end(packages[request.url.slice(1, -4)]);
  } else {
    response.statusCode = 404;
    response.end();
  }
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
env.VANTU_UPDATE_MANIFEST_URL = `http://127.0.0.1:${server.address().port}/update.json`;

execFileSync(join(root, "scripts/install-user"), [join(build, "shell/vantu-desktop-update-old")], { env, stdio: "ignore" });
const oldVersion = execFileSync(join(app, "current/bin/vantu-desktop"), ["--version"]).toString().trim();

let session;
let newProcess;
after(() => {
  session?.close();
  if (newProcess) process.kill(newProcess);
  server.close();
});

const current = () => readlinkSync(join(app, "current"));
const versions = () => readdirSync(join(app, "versions")).sort();
const logText = () => (existsSync(log) ? readFileSync(log, "utf8") : "");

async function displayed(xpath) {
  return waitFor(async () => {
    const found = await session.command("POST", "/elements", { using: "xpath", value: xpath });
    for (const element of found) {
      // An element of the page being replaced by a reload goes stale between the two calls.
      const shown = await session.command("GET", `/element/${element[ELEMENT]}/displayed`).catch(() => false);
      if (shown) return element[ELEMENT];
    }
    return null;
  }, xpath, 30000);
}
const updateButton = () => displayed(`//button[@aria-label="有新版本，点击更新"]`);
const byText = (text) => displayed(`//button[translate(normalize-space(.), " ", "")=${JSON.stringify(text)}]`);
const click = async (id) => session.command("POST", `/element/${id}/click`, {});

async function confirmUpdate(screenshot) {
  await click(await updateButton());
  const install = await byText("退出并安装");
  if (screenshot) {
    mkdirSync(artifacts, { recursive: true });
    writeFileSync(new URL(`${screenshot}.png`, artifacts), await session.screenshot());
  }
  await click(install);
}

/** The running process whose program is `program`, if any. */
function processRunning(program) {
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) === program) return Number(pid);
    } catch {
      // gone, or not ours to read
    }
  }
  return null;
}

test("a tampered package is refused and the app keeps running the old version", async () => {
  session = await DesktopSession.start({ binary: join(app, "current/bin/vantu-desktop"), args: ["--automation"], env });
  await session.passOnboarding();
  await confirmUpdate("desktop-update-ready");
  await waitFor(() => logText().includes("the package does not match its signature"), "the refusal in the log", 30000);
  assert.ok(served.requests.includes("/tampered.zip"));
  assert.equal(current(), `versions/${oldVersion}`);
  assert.deepEqual(versions(), [oldVersion]);
  // Still running, and the button stays for another try.
  await updateButton();
});

test("the signed package installs, and the app comes back as the new version", async () => {
  served.package = "good";
  // One check per page: a fresh page checks again and finds the good package.
  await session.execute("window.__reloading = true; location.reload()");
  await waitFor(
    () => session.execute("return !window.__reloading && document.readyState === 'complete'").catch(() => false),
    "the reloaded page",
  );
  await confirmUpdate();
  const program = join(app, "versions", NEW_VERSION, "bin/vantu-desktop");
  newProcess = await waitFor(() => processRunning(program), "the new version running", 60000);
  await waitFor(() => logText().includes(`Updated to version ${NEW_VERSION}`), "the new version's start", 60000);
  assert.equal(current(), `versions/${NEW_VERSION}`);
  assert.deepEqual(versions(), [NEW_VERSION]);  // the old one goes once the new one has started
  assert.ok(!existsSync(join(app, "update-pending")));
  assert.equal(execFileSync(join(env.HOME, ".local/bin/vantu-desktop"), ["--version"]).toString().trim(), NEW_VERSION);
});
