// Measures, for vantu-desktop and for chromium --app on the same start page: the time from asking
// for a session (the driver starts the browser) until the page body loses its "loading" class,
// and the memory of the whole process tree once booted (PSS, so shared pages count once).
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { DesktopSession, isolatedEnv, startDriver } from "../../e2e/desktop/webdriver.mjs";

const [binary, assetsDir, runsArg] = process.argv.slice(2);
const runs = Number(runsArg);
const booted = "return document.readyState !== 'loading' && !!document.body && !document.body.classList.contains('loading')";

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {}
  }
  const all = [];
  const walk = (p) => (children.get(p) ?? []).forEach((c) => (all.push(c), walk(c)));
  walk(pid);
  return all;
}

function pssKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      total += Number(/^Pss:\s+(\d+)/m.exec(rollup)[1]);
    } catch {}
  }
  return total;
}

async function measure(driverCommand, capabilities, env) {
  const driver = await startDriver(driverCommand, env);
  const started = performance.now();
  const session = await DesktopSession.create(driver, capabilities);
  while (!(await session.execute(booted))) await sleep(5);
  const ms = performance.now() - started;
  await sleep(1000);  // let the processes settle before reading memory
  const kib = pssKiB(descendants(driver.process.pid));
  await session.close();
  await sleep(300);
  return { ms, kib };
}

function serveAssets() {
  const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml", ".json": "application/json" };
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    let file = join(assetsDir, path);
    try {
      if (path.endsWith("/")) file = join(file, "index.html");
      const body = readFileSync(file);
      res.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" }).end(body);
    } catch {
      res.writeHead(200, { "content-type": "text/html" }).end(readFileSync(join(assetsDir, "index.html")));
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await serveAssets();
const url = `http://127.0.0.1:${server.address().port}/`;
const chromiumFlags = ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", "--no-first-run", "--disable-default-apps", `--app=${url}`];

const results = { vantu: [], chromium: [] };
for (let i = 0; i < runs; i++) {
  results.vantu.push(await measure("WebKitWebDriver", { "webkitgtk:browserOptions": { binary, args: ["--automation"] } }, isolatedEnv()));
  const env = isolatedEnv();
  results.chromium.push(await measure("chromedriver", {
    "goog:chromeOptions": { binary: "/usr/bin/chromium", args: [...chromiumFlags, `--user-data-dir=${env.HOME}/chromium`] },
  }, env));
}
server.close();

const v = { ms: median(results.vantu.map((r) => r.ms)), kib: median(results.vantu.map((r) => r.kib)) };
const c = { ms: median(results.chromium.map((r) => r.ms)), kib: median(results.chromium.map((r) => r.kib)) };
const version = execFileSync("/usr/bin/chromium", ["--version"]).toString().trim();
console.log(
  `startup (median of ${runs}): vantu-desktop ${v.ms.toFixed(0)} ms, ${(v.kib / 1024).toFixed(0)} MiB PSS | ` +
    `chromium --app ${c.ms.toFixed(0)} ms, ${(c.kib / 1024).toFixed(0)} MiB PSS | ` +
    `ratio time ${(v.ms / c.ms).toFixed(2)}, memory ${(v.kib / c.kib).toFixed(2)} (${version})`,
);
