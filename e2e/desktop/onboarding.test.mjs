// The first-run dialog in the real app: each step looked at, the clip playing in WebKitGTK, the
// suggested articles saved into the owner's library.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
let session;

async function save(name) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(new URL(`desktop-onboarding-${name}.png`, artifacts), await session.screenshot());
}

/** Clicks the dialog's button reading `text` once it is there. */
const press = (text) =>
  waitFor(
    () =>
      session.execute(
        `const button = [...document.querySelectorAll(".onboarding button")].find((b) => b.textContent.trim() === arguments[0]);
         if (!button || button.disabled) return false;
         button.click();
         return true;`,
        [text],
      ),
    `"${text}"`,
  );

const dialogTitle = () => session.execute(`return document.querySelector(".onboarding .ant-modal-title")?.textContent ?? null`);

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return location.pathname === '/inbox'"), "the workspace");
});

after(() => session?.close());

test("a fresh library is walked through how to save, the suggested articles and the features", async () => {
  await waitFor(async () => (await dialogTitle()) === "如何保存？", "the welcome step");
  // The clip is an MP4 WebKitGTK plays: it has frames and runs.
  await waitFor(
    () => session.execute(`const v = document.querySelector(".onboarding video"); return !!v && v.readyState >= 2 && v.currentTime > 0;`),
    "the clip playing",
  );
  await save("welcome");
  await press("已安装，继续");

  await waitFor(async () => (await dialogTitle()) === "开始阅读", "the articles step");
  await waitFor(() => session.execute(`return document.querySelectorAll(".onboarding li").length === 10`), "ten articles");
  await save("articles");
  await press("全部保存到 Vantu");
  await waitFor(async () => (await dialogTitle()) === "🎉 全部就绪！", "the saved step");
  await new Promise((resolve) => setTimeout(resolve, 900));
  await save("saved");
  await press("了解更多 Vantu 功能 👉");

  await waitFor(async () => (await dialogTitle()) === "✨ 试试更多 Vantu 功能", "the features step");
  await waitFor(
    () => session.execute(`const img = document.querySelector(".onboarding img"); return !!img && img.complete && img.naturalWidth > 0;`),
    "the feature picture",
  );
  await save("features");
  await press("马上阅读");
  await waitFor(() => session.execute(`return !document.querySelector(".onboarding")`), "the dialog closed");

  // The inbox counts the ten saved articles and lists them (the list draws only what is in view).
  const shown = await waitFor(
    () =>
      session.execute(`const inbox = document.querySelector('a[aria-current="page"] .library-sidebar__count')?.textContent;
                       const titles = [...document.querySelectorAll('[role="listitem"] article')].map((a) => a.getAttribute("aria-label"));
                       return inbox === "10" && titles.length > 0 ? titles : null;`),
    "the saved articles in the inbox",
  );
  assert.ok(shown.includes("Building a personal library"), JSON.stringify(shown));
});
