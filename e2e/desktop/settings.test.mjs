// The settings pages in the real app, both themes: each page draws its sections for the embedded
// library's owner, and a screenshot of each is kept to be looked at.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const env = isolatedEnv();
const artifacts = new URL("../artifacts/", import.meta.url);
const { version } = JSON.parse(readFileSync(new URL("../../config/settings.json", import.meta.url), "utf8"));
let session;

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return location.pathname === '/inbox'"), "the workspace");
  await session.passOnboarding();
});

after(() => session?.close());

/** Opens a settings page by its menu entry, as a click would, and waits for its region. */
async function open(entry) {
  await waitFor(
    () =>
      session.execute(
        `const link = [...document.querySelectorAll(".settings-menu a")].find((a) => a.textContent.trim() === arguments[0]);
         link?.click();
         return !!document.querySelector('[role="region"][aria-label="' + arguments[0] + '"] .section-card');`,
        [entry],
      ),
    `the page "${entry}"`,
  );
}

const pageText = (entry) =>
  session.execute(`return document.querySelector('[role="region"][aria-label="' + arguments[0] + '"]').innerText`, [
    entry,
  ]);

const PAGES = [
  // The owner of the embedded library: its address is shown masked.
  ["account", "我的账户", ["o***r@vantu.local", "关联账号"]],
  ["statistics", "数据统计", ["概览", "类型"]],
  ["domain-list", "文章解析规则", ["黑名单", "白名单"]],
  ["import-export", "导入导出", ["导入", "批量导出"]],
  ["extensions", "扩展与自动化", ["API 扩展", "书签工具"]],
  ["vantu-ai", "Vantu AI", ["洞察语言", "问 AI 偏好", "AI 服务"]],
  ["apps", "插件与下载", ["浏览器扩展", "移动应用", "桌面应用"]],
  ["integrations", "集成", ["连接 Notion", "连接 Readwise", "未连接"]],
  // The embedded library's owner sees where it lives and may back it up.
  ["library", "资料库", ["界面语言", "现在显示的是这台电脑上的资料库", "pro.vantu.desktop/library", "大小", "将资料库备份到文件"]],
  ["about", "关于 Vantu", [version, "support@vantu.example", "使用指南"]],
];

for (const theme of ["light", "dark"]) {
  test(`every settings page draws its sections, ${theme}`, async () => {
    await session.execute(
      `localStorage.setItem("theme", arguments[0]);
       location.assign("/settings/account");`,
      [theme],
    );
    await waitFor(
      () => session.execute(`return document.documentElement.classList.contains("dark") === (arguments[0] === "dark")`, [theme]),
      `the ${theme} theme`,
    );
    mkdirSync(artifacts, { recursive: true });
    for (const [name, entry, texts] of PAGES) {
      await open(entry);
      // Some rows follow a query of their own: wait for them rather than read the first draw.
      await waitFor(async () => {
        const text = await pageText(entry);
        return texts.every((wanted) => text.includes(wanted));
      }, `"${entry}" to show ${texts.join(", ")}`).catch(() => {});
      const text = await pageText(entry);
      for (const wanted of texts) assert.ok(text.includes(wanted), `"${entry}" shows "${wanted}"`);
      writeFileSync(new URL(`desktop-settings-${name}-${theme}.png`, artifacts), await session.screenshot());
    }
  });
}

test("the owner, who has no password yet, is sent from the bookmarklets to set one", async () => {
  await session.execute(`location.assign("/settings/extensions")`);
  await waitFor(
    () => session.execute(`return !!document.querySelector('[role="note"]')?.innerText.includes("请先设置密码")`),
    "the note that a bookmarklet needs a password",
  );
  await session.execute(
    `[...document.querySelectorAll('[role="note"] button')].find((b) => b.textContent.trim() === "设置密码").click()`,
  );
  await waitFor(
    () =>
      session.execute(
        // Shown to a person: the dialog is what lies at its own centre (not still fading in).
        `const dialog = [...document.querySelectorAll('[role="dialog"]')].find((d) => d.innerText.includes("确认新密码"));
         if (location.pathname !== "/settings/account" || !dialog) return false;
         const box = dialog.getBoundingClientRect();
         let opacity = 1;
         for (let el = dialog; el; el = el.parentElement) opacity *= Number(getComputedStyle(el).opacity);
         return opacity === 1 && dialog.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));`,
      ),
    "the dialog that sets the password",
  );
  writeFileSync(new URL("desktop-settings-set-password.png", artifacts), await session.screenshot());
});
