// A second launch with another user's share link collects the shared card into the owner's
// library and opens it in the reader over the inbox; the share sheet and the shared pages drawn
// in light and dark.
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

/** Opens an address of the interface with a theme and a share button on the reader's toolbar. */
async function open(path, theme, drawn) {
  await session.execute(
    `window.__leaving = true;
     localStorage.setItem("theme", arguments[1]);
     localStorage.setItem("vantu_reader_toolbar_actions", "share,style,more");
     location.assign(arguments[0]);`,
    [path, theme],
  );
  await waitFor(() => session.execute(`return !window.__leaving && !!document.querySelector(arguments[0])`, [drawn]), `${path} drawn`);
}

async function picture(name) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(new URL(`${name}.png`, artifacts), await session.screenshot());
}

const ARTICLE = "<p>Rivers carry the hills to the sea.</p><p>Deltas grow where rivers slow down.</p>";
const MARKED = "Rivers carry the hills to the sea.";

test("a share link from another user is collected and opened in the reader", async () => {
  const sharer = await otherUser("sharer@example.org");
  const card = await call("POST", "/v2/search_engine/new", { type: "0", targetURL: "https://example.org/shared-essay", title: "A shared essay", content: ARTICLE }, sharer);
  const mark = { startParentIndex: "0", startParentTagName: "P", startTextOffset: "0", endParentIndex: "0", endParentTagName: "P", endTextOffset: String(MARKED.length) };
  await call("POST", "/articleMark/new", { cardId: card.userSearchEngineID, ...mark, text: MARKED, seq: "0", colorType: "3", type: "0", links: "[]" }, sharer);
  const target = { engineId: card.userSearchEngineID };
  await call("POST", "/unishare/operate", { ...target, type: "2", allowAccess: "true", showHighlight: "true", showNote: "false" }, sharer);
  const { link } = await call("GET", "/unishare/detail", target, sharer);
  assert.match(link.url, new RegExp(`^http://[^/]+/shared/${link.name}$`), "the public address of the share");
  const handOver = `vantu://unishare?name=${link.name}`;

  const second = await new Promise((resolve) => {
    spawn(binary, [handOver], { env, stdio: "ignore" }).on("exit", resolve);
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
  // The real reader shows the article with the sharer's marks brought along.
  await waitFor(
    () => session.execute(`return document.querySelector("#vantu-reader span[data-mark-id]")?.textContent === arguments[0]`, [MARKED]),
    "the collected marks drawn in the reader",
  );
  await picture("desktop-share-collected");

  // The owner shares the copy on: the share sheet from the reader's toolbar.
  for (const theme of ["light", "dark"]) {
    await open(reader, theme, "#vantu-reader");
    await waitFor(
      () => session.execute(`const b = document.querySelector('#vantu-reader button[aria-label="分享阅读"]'); b?.click(); return !!b;`),
      "the toolbar's share button",
    );
    const address = await waitFor(
      () => session.execute(`return [...document.querySelectorAll(".share-sheet__url")].map((e) => e.textContent).find((t) => t.includes("/shared/"))`),
      "the issued address in the share sheet",
    );
    assert.match(address, /^http:\/\/[^/]+\/shared\/[\w-]{24,}$/);
    await picture(`desktop-share-sheet-${theme}`);
    await open(`/share/${link.name}`, theme, ".reader-page span[data-mark-id]");
    await picture(`desktop-shared-page-${theme}`);
    await open(`/unishare/${link.name}`, theme, ".share-page__card");
    await picture(`desktop-share-preview-${theme}`);
  }
});
