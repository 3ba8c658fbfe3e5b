// The classic forms of another application's authorisation request in the real app, looked at
// in both themes: sign-in naming the application, sign-up and password reset.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const root = resolve(import.meta.dirname, "../..");
const build = process.env.VANTU_BUILD ?? join(root, "build");
const artifacts = new URL("../artifacts/", import.meta.url);
const env = isolatedEnv();
let session;

async function save(name) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(new URL(`desktop-client-auth-${name}.png`, artifacts), await session.screenshot());
}

const textShown = (text) =>
  session.execute(
    `return [...document.querySelectorAll("h1, p, .ant-tabs-tab")].some((e) => e.textContent.trim() === arguments[0] && e.offsetParent !== null)`,
    [text],
  );

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  await waitFor(() => session.execute("return location.pathname === '/inbox'"), "the workspace");
  await session.passOnboarding();
});

after(() => session?.close());

test("an application's request shows the classic forms, named and themed", async () => {
  const printed = execFileSync(
    join(build, "service", "vantu-service"),
    ["client", "add", "Notes", "--redirect", "https://notes.example/cb", "--data", join(env.XDG_DATA_HOME, "pro.vantu.desktop", "library")],
    { encoding: "utf8" },
  );
  const clientId = /client_id (\S+)/.exec(printed)[1];
  const query = new URLSearchParams({ client_id: clientId, redirect_uri: "https://notes.example/cb" }).toString();
  for (const theme of ["light", "dark"]) {
    for (const [path, text] of [
      ["/signin", "Notes 请求访问你的 Vantu 资料库"],
      ["/signup", "邮箱注册"],
      ["/password_reset", "忘记密码？"],
    ]) {
      await session.execute(`localStorage.setItem("theme", arguments[0]); location.assign(arguments[1]);`, [theme, `${path}?${query}`]);
      await waitFor(() => textShown(text).catch(() => false), `"${text}" on ${path}`);
      await save(`${path.slice(1)}-${theme}`);
    }
  }
  // The owner's session was never touched by the forms.
  assert.ok(await session.execute("return !!localStorage.getItem('token')"));
});
