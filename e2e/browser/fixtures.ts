import { execFileSync } from "node:child_process";
import { createHash, randomUUID } from "node:crypto";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import {
  test as base,
  expect,
  type Page,
  type TestInfo,
} from "@playwright/test";

const here = dirname(fileURLToPath(import.meta.url));

function fromSetup(name: string): string {
  const value = process.env[name];
  if (!value)
    throw new Error(
      `${name} is unset: the browser suite's global setup did not run`,
    );
  return value;
}

/**
 * Makes an account with the service's admin command and signs it in; gives its token. Unless
 * `firstVisit` is asked for, the account has seen the first-run dialog already, so it does not
 * cover the workspace.
 */
export async function tokenOfFreshUser(
  serviceOrigin: string,
  { firstVisit = false } = {},
): Promise<string> {
  return (await freshAccount(serviceOrigin, { firstVisit })).token;
}

/** A fresh account as `tokenOfFreshUser` makes it, with its address and password. */
export async function freshAccount(
  serviceOrigin: string,
  { firstVisit = false } = {},
): Promise<{ email: string; password: string; token: string }> {
  const email = `browser-${randomUUID()}@example.com`;
  const password = `pw-${randomUUID()}`;
  execFileSync(
    fromSetup("VANTU_SERVICE"),
    [
      "user",
      "add",
      email,
      "--password",
      password,
      "--data",
      fromSetup("VANTU_E2E_DATA"),
    ],
    // Stopped after a minute, so a stuck command fails the test instead of blocking the worker.
    { encoding: "utf8", timeout: 60_000, killSignal: "SIGKILL" },
  );
  // The interface sends the password's MD5 digest, never the password itself.
  const reply = await fetch(`${serviceOrigin}/c/api/v2/login`, {
    method: "POST",
    body: new URLSearchParams({
      userName: email,
      password: createHash("md5").update(password).digest("hex"),
    }),
  });
  const envelope = (await reply.json()) as {
    code: number;
    message?: string;
    data?: { token?: string };
  };
  if (envelope.code !== 200 || !envelope.data?.token) {
    throw new Error(`sign-in of ${email} failed: ${JSON.stringify(envelope)}`);
  }
  const token = envelope.data.token;
  if (!firstVisit) {
    await fetch(`${serviceOrigin}/c/api/onboarding/visit`, {
      method: "POST",
      headers: { Authorization: token },
      body: new URLSearchParams({ platform: "web" }),
    });
  }
  return { email, password, token };
}

interface Fixtures {
  /** Where the built interface is served. */
  appOrigin: string;
  serviceOrigin: string;
  /** A real session token of an account made for this test. */
  freshToken: string;
  /** Saves a screenshot of the page under e2e/artifacts/browser/. */
  snapshot: (name: string) => Promise<void>;
}

export const test = base.extend<Fixtures>({
  appOrigin: async ({}, use) => use(fromSetup("VANTU_E2E_APP_ORIGIN")),
  serviceOrigin: async ({}, use) => use(fromSetup("VANTU_E2E_SERVICE_ORIGIN")),
  freshToken: async ({ serviceOrigin }, use) =>
    use(await tokenOfFreshUser(serviceOrigin)),
  // What the desktop host does before the page's scripts run: the service's address and the
  // bridge (a stand-in here).
  page: async ({ page, serviceOrigin }, use) => {
    await page.addInitScript(
      (origins) => {
        window.__VANTU_RUNTIME__ = origins;
      },
      { serviceOrigin, socketOrigin: fromSetup("VANTU_E2E_SOCKET_ORIGIN") },
    );
    await page.addInitScript({ path: join(here, "hostStandIn.js") });
    await use(page);
  },
  snapshot: async ({ page }, use, testInfo: TestInfo) => {
    await use(async (name) => {
      const path = join(
        testInfo.project.testDir,
        "..",
        "artifacts",
        "browser",
        `${name}.png`,
      );
      await page.screenshot({ path });
      await testInfo.attach(name, { path, contentType: "image/png" });
    });
  },
});

export { expect, type Page };

declare global {
  interface Window {
    __VANTU_RUNTIME__?: { serviceOrigin: string; socketOrigin?: string };
  }
}
