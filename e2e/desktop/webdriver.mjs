// A minimal W3C WebDriver client for WebKitWebDriver, which drives the real vantu-desktop.
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, chmodSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

/** A fresh per-user environment, so tests never touch the real home folder. */
export function isolatedEnv() {
  const home = mkdtempSync(join(tmpdir(), "vantu-e2e-"));
  const runtime = join(home, "run");
  mkdirSync(runtime);
  chmodSync(runtime, 0o700);
  return {
    ...process.env,
    HOME: home,
    XDG_RUNTIME_DIR: runtime,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_STATE_HOME: join(home, ".local/state"),
    XDG_CACHE_HOME: join(home, ".cache"),
  };
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

/** Polls `probe` until it returns a truthy value or the time runs out. */
export async function waitFor(probe, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

/** Starts a WebDriver server (WebKitWebDriver, chromedriver) on a free port. */
export async function startDriver(command, env) {
  const port = await freePort();
  const process = spawn(command, [`--port=${port}`], { env, stdio: ["ignore", "ignore", "inherit"] });
  const base = `http://127.0.0.1:${port}`;
  await waitFor(() => fetch(`${base}/status`).then((r) => r.ok, () => false), command);
  return { process, base };
}

export class DesktopSession {
  /** The real vantu-desktop, started by WebKitWebDriver with `args`. */
  static async start({ binary, args = [], env }) {
    const driver = await startDriver("WebKitWebDriver", env);
    return DesktopSession.create(driver, { "webkitgtk:browserOptions": { binary, args } });
  }

  /** A session whose browser the driver starts from `capabilities`. */
  static async create(driver, capabilities) {
    const reply = await fetch(`${driver.base}/session`, {
      method: "POST",
      body: JSON.stringify({ capabilities: { alwaysMatch: capabilities } }),
    }).then((r) => r.json());
    if (!reply.value?.sessionId) {
      driver.process.kill();
      throw new Error(`no session: ${JSON.stringify(reply)}`);
    }
    return new DesktopSession(driver.process, `${driver.base}/session/${reply.value.sessionId}`);
  }

  constructor(driver, url) {
    this.driver = driver;
    this.url = url;
  }

  async command(method, path, body) {
    const reply = await fetch(this.url + path, {
      method,
      body: body === undefined ? undefined : JSON.stringify(body),
    }).then((r) => r.json());
    if (reply.value?.error) throw new Error(`${path}: ${reply.value.error}: ${reply.value.message}`);
    return reply.value;
  }

  /** Runs a function body in the page and returns its result. */
  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  /** Runs an async function body in the page; it calls arguments[arguments.length - 1] when done. */
  executeAsync(script, args = []) {
    return this.command("POST", "/execute/async", { script, args });
  }

  /** A picture of the page once the frames queued so far have been painted. */
  async screenshot() {
    await this.executeAsync("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 100)));");
    return Buffer.from(await this.command("GET", "/screenshot"), "base64");
  }

  /**
   * A fresh library shows the first-run dialog over the workspace: pass it as a user who has the
   * extension and skips the suggested articles.
   */
  async passOnboarding() {
    await waitFor(() => this.execute(`return !!document.querySelector(".onboarding")`), "the first-run dialog");
    for (const text of ["已安装，继续", "跳过"]) {
      await waitFor(
        () =>
          this.execute(
            `const button = [...document.querySelectorAll(".onboarding button")].find((b) => b.textContent.trim() === arguments[0]);
             button?.click();
             return !!button;`,
            [text],
          ),
        `the first-run dialog's "${text}"`,
      );
    }
    await waitFor(() => this.execute(`return !document.querySelector(".onboarding")`), "the first-run dialog closed");
  }

  async close() {
    await fetch(this.url, { method: "DELETE" }).catch(() => {});
    this.driver.kill();
  }
}
