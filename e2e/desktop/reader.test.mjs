// The reader in the real app: a hostile saved page renders as text and runs nothing, a snapshot
// opens in its frame, and an article is looked at in light, dark and grey.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
let session;
let pages;
let pagesOrigin;

const paragraphs = (topic, count) =>
  Array.from({ length: count }, (_, i) =>
    `<p>Paragraph ${i + 1} about ${topic}: the estuary fills and empties with every tide, and the birds that feed there follow the water line as it moves across the mud.</p>`,
  ).join("");

// Everything in it that could run sets window.__ran; the reader must show its text only.
const HOSTILE =
  `<html><head><title>Estuary birds</title></head><body><article><h1>Estuary birds</h1>` +
  paragraphs("waders", 4) +
  `<script>window.__ran = "script";</script>` +
  `<p>Tagged picture <img src="/missing.png" onerror="window.__ran = 'onerror'" alt="missing"></p>` +
  `<p>A <a id="js-link" href="javascript:window.__ran = 'link'">javascript link</a> in the text.</p>` +
  `<form id="form" action="javascript:window.__ran = 'form'"><input name="q" value="x"><button id="send">Send</button></form>` +
  paragraphs("curlews", 4) +
  `</article></body></html>`;

const ARTICLE =
  `<html><head><title>Reading the tides</title><meta property="og:site_name" content="Coast Notes">` +
  `<meta name="author" content="Ann Writer"></head><body><article><h1>Reading the tides</h1>` +
  `<h2>Why tides happen</h2>${paragraphs("gravity", 4)}<img src="/picture.svg" alt="a green field">` +
  `<h2>Spring and neap tides</h2>${paragraphs("the moon", 4)}<blockquote>The sea keeps time.</blockquote>` +
  `<h3>Tide tables</h3>${paragraphs("tables", 3)}<pre><code>high 06:12  low 12:30</code></pre>` +
  `</article></body></html>`;

const PICTURE = `<svg xmlns="http://www.w3.org/2000/svg" width="600" height="300"><rect width="600" height="300" fill="#4a7"/></svg>`;

/** Saves a link through the app's own service and waits until its page has been fetched. */
async function saveLink(path) {
  const card = await session.executeAsync(
    `const [url, done] = arguments;
     const origin = window.__VANTU_RUNTIME__.serviceOrigin;
     const headers = { Authorization: localStorage.getItem("token") };
     fetch(origin + "/c/api/v2/search_engine/new", { method: "POST", headers, body: new URLSearchParams({ type: "0", targetURL: url }) })
       .then((r) => r.json()).then((e) => done(e.data), (e) => done(String(e)));`,
    [pagesOrigin + path],
  );
  assert.ok(card?.userSearchEngineID, `saved ${path}: ${JSON.stringify(card)}`);
  return waitFor(
    () =>
      session.executeAsync(
        `const [id, done] = arguments;
         const origin = window.__VANTU_RUNTIME__.serviceOrigin;
         fetch(origin + "/c/api/v4/bookmark/detail?bookmarkId=" + id, { headers: { Authorization: localStorage.getItem("token") } })
           .then((r) => r.json()).then((e) => done(e.data?.content && e.data.archiveName.startsWith("archive/") && !e.data.archiveName.endsWith("loading.html") ? e.data : null), () => done(null));`,
        [card.userSearchEngineID],
      ),
    `the page of ${path} saved`,
    30000,
  );
}

/** Opens a reader address with a full page load and waits until its content has faded in. */
async function openReader(query, theme = "light", readerTheme = "dark") {
  await session.execute(
    `window.__leaving = true;
     localStorage.setItem("theme", arguments[1]);
     localStorage.setItem("vantu_reader_theme", arguments[2]);
     location.assign("/card?" + arguments[0]);`,
    [query, theme, readerTheme],
  );
  await waitFor(
    () => session.execute(`return !window.__leaving && !!document.querySelector("#vantu-reader")`),
    `the reader of ${query}`,
  );
}

const contentShown = () =>
  waitFor(
    () => session.execute(`const c = document.querySelector(".reader-column.is-shown"); return c && getComputedStyle(c).opacity === "1";`),
    "the article faded in",
  );

before(async () => {
  pages = createServer((req, res) => {
    const body = { "/hostile": HOSTILE, "/article": ARTICLE }[req.url];
    if (req.url === "/picture.svg") {
      res.writeHead(200, { "Content-Type": "image/svg+xml" }).end(PICTURE);
    } else if (body) {
      res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(body);
    } else {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => pages.listen(0, "127.0.0.1", resolve));
  pagesOrigin = `http://127.0.0.1:${pages.address().port}`;
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return !!localStorage.getItem('token') && location.pathname === '/inbox'"), "the workspace");
  await session.passOnboarding();
  mkdirSync(artifacts, { recursive: true });
});

after(async () => {
  await session?.close();
  await new Promise((resolve) => pages?.close(resolve));
});

test("a hostile saved page shows its text and runs none of it", async () => {
  const card = await saveLink("/hostile");
  // The clipper's way in too: the page's HTML as the card's content, nothing cleaned by a fetch.
  const clipped = await session.executeAsync(
    `const [content, done] = arguments;
     const origin = window.__VANTU_RUNTIME__.serviceOrigin;
     fetch(origin + "/c/api/v2/search_engine/new", { method: "POST", headers: { Authorization: localStorage.getItem("token") },
       body: new URLSearchParams({ type: "1", title: "Clipped birds", content }) })
       .then((r) => r.json()).then((e) => done(e.data.userSearchEngineID), (e) => done(String(e)));`,
    [HOSTILE.replace(/^.*<article>|<\/article>.*$/g, "")],
  );
  for (const id of [card.userSearchEngineID, clipped]) {
    await openReader(`id=${id}`);
    await contentShown();
    const text = await session.execute(`return document.querySelector(".reader-page").textContent`);
    assert.match(text, /Paragraph 4 about curlews/);
    // Give an error handler or a script every chance to have run, then try the link and the form.
    await new Promise((resolve) => setTimeout(resolve, 500));
    await session.execute(`document.getElementById("js-link")?.click(); document.getElementById("send")?.click();`);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const state = await session.execute(
      `const page = document.querySelector(".reader-page");
       return { ran: window.__ran ?? null, path: location.pathname, scripts: page.querySelectorAll("script").length,
                handlers: page.querySelectorAll("[onerror]").length, jsLinks: page.querySelectorAll("a[href^='javascript']").length };`,
    );
    assert.deepEqual(state, { ran: null, path: "/card", scripts: 0, handlers: 0, jsLinks: 0 });
  }
  writeFileSync(new URL("desktop-reader-hostile.png", artifacts), await session.screenshot());
});

test("an article reads in light, dark and grey, and its snapshot opens in a frame", async () => {
  const card = await saveLink("/article");
  for (const [theme, readerTheme, name] of [["light", "dark", "light"], ["dark", "dark", "dark"], ["dark", "grey", "grey"]]) {
    await openReader(`id=${card.userSearchEngineID}`, theme, readerTheme);
    await contentShown();
    await waitFor(() => session.execute(`return [...document.querySelectorAll(".reader-page img")].every((i) => i.complete)`), "the pictures");
    const look = await session.execute(
      `const reader = document.querySelector("#vantu-reader");
       return { dark: document.documentElement.classList.contains("dark"), grey: reader.classList.contains("grey"),
                title: document.querySelector(".reader-page .reader-title")?.textContent ?? null,
                headings: document.querySelectorAll(".reader-outline li").length };`,
    );
    assert.equal(look.dark, theme === "dark");
    assert.equal(look.grey, readerTheme === "grey");
    assert.match(look.title ?? "", /Reading the tides/);
    writeFileSync(new URL(`desktop-reader-article-${name}.png`, artifacts), await session.screenshot());
  }

  await openReader(`id=${card.userSearchEngineID}&tab=html`);
  const frame = await waitFor(
    () => session.execute(`const f = document.querySelector("iframe.reader-snapshot"); return f ? { src: f.src, sandbox: f.getAttribute("sandbox") } : null;`),
    "the snapshot frame",
  );
  // A frame carries no session to the service, so the address is presigned for this one file.
  assert.match(frame.src, new RegExp(`${card.archiveName.replace(/[.]/g, "\\.")}\\?expires=\\d+&signature=[\\w-]+$`));
  const served = await fetch(frame.src);
  assert.equal(served.status, 200);
  assert.match(await served.text(), /Reading the tides/);
  assert.equal(frame.sandbox, "allow-scripts allow-same-origin allow-popups allow-popups-to-escape-sandbox");
  // Loading ends when the frame has loaded: the bar goes and no connection notice comes.
  await waitFor(() => session.execute(`return !document.querySelector(".reader-progress") && !document.querySelector(".reader-connection-notice")`), "the frame loaded");
  await new Promise((resolve) => setTimeout(resolve, 1000));
  writeFileSync(new URL("desktop-reader-snapshot.png", artifacts), await session.screenshot());
});
