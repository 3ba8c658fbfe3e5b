// A second launch with another user's share link collects the shared card into the owner's
// library and opens it in the reader over the inbox.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const binary = process.env.VANTU_DESKTOP;
const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
const outbox = join(env.XDG_DATA_HOME, "pro.vantu.desktop", "library", "outbox");
let session;
let api;

/** Calls the embedded service as a client other than the app would. */
async function call(method, path, fields, token) {
  const body = fields && new URLSearchParams(fields);
  const url = method === "GET" && body ? `${api}${path}?${body}` : `${api}${path}`;
  const reply = await fetch(url, {
    method,
    headers: token ? { Authorization: token } : {},
    body: method === "GET" ? undefined : body,
  });
  const envelope = await reply.json();
  assert.equal(envelope.code, 200, `${path}: ${JSON.stringify(envelope)}`);
  return envelope.data;
}

/** Signs another person up on the same service with an e-mail code from its outbox. */
async function otherUser(email) {
  await call("POST", "/quickLogin/code", { email });
  const letter = readdirSync(outbox)
    .sort()
    .map((name) => readFileSync(join(outbox, name), "utf8"))
    .findLast((text) => text.startsWith(`To: ${email}\n`));
  const code = /verification code is (\d+)/.exec(letter)[1];
  return (await call("POST", "/quickLogin", { email, code })).token;
}

before(async () => {
  session = await DesktopSession.start({ binary, args: ["--automation"], env });
  await waitFor(async () => (await session.execute("return location.pathname")) === "/inbox", "the workspace");
  await session.passOnboarding();
  api = `${await session.execute("return window.__VANTU_RUNTIME__.serviceOrigin")}/c/api`;
});

after(() => session?.close());

test("a share link from another user is collected and opened in the reader", async () => {
  const sharer = await otherUser("sharer@example.org");
  const card = await call("POST", "/v2/search_engine/new", { type: "0", targetURL: "https://example.org/shared-essay", title: "A shared essay" }, sharer);
  const target = { engineId: card.userSearchEngineID };
  await call("POST", "/unishare/operate", { ...target, type: "2", allowAccess: "true", showHighlight: "false", showNote: "false" }, sharer);
  const { link } = await call("GET", "/unishare/detail", target, sharer);
  assert.match(link.url, /^vantu:\/\/unishare\?name=[\w-]+$/);

  const second = await new Promise((resolve) => {
    spawn(binary, [link.url], { env, stdio: "ignore" }).on("exit", resolve);
  });
  assert.equal(second, 0, "the second launch hands the link over and exits");

  const reader = await waitFor(async () => {
    const path = await session.execute("return location.pathname + location.search");
    return path.startsWith("/card?id=") ? path : null;
  }, "the reader to open");
  const owner = await session.execute("return localStorage.getItem('token')");
  const collected = await call("GET", "/v4/bookmark/detail", { bookmarkId: reader.slice("/card?id=".length) }, owner);
  assert.equal(collected.title, "A shared essay");
  assert.notEqual(collected.userSearchEngineID, card.userSearchEngineID, "a copy in the owner's library");
  // The reader sits over the inbox, which stays the background location.
  assert.equal(await session.execute("return history.state?.usr?.background?.pathname"), "/inbox");
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(new URL("desktop-share-collected.png", artifacts), await session.screenshot());
});
