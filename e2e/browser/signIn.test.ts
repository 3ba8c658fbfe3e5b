import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { randomUUID } from "node:crypto";
import { test, expect, type Page } from "./fixtures";

/** The letters the service wrote to its outbox for `address`, oldest first. */
function lettersTo(address: string): string[] {
  const folder = join(process.env.VANTU_E2E_DATA!, "outbox");
  let names: string[] = [];
  try {
    names = readdirSync(folder).sort();
  } catch {
    return [];
  }
  return names
    .map((name) => readFileSync(join(folder, name), "utf8"))
    .filter((text) => text.startsWith(`To: ${address}\n`));
}

/** Waits for a letter to `address` beyond the first `seen` and gives its code. */
async function codeAfter(address: string, seen: number): Promise<string> {
  let code: string | undefined;
  await expect
    .poll(() => {
      const letters = lettersTo(address);
      if (letters.length <= seen) return undefined;
      code = /verification code is (\w+)/.exec(letters.at(-1)!)?.[1];
      return code;
    })
    .toBeTruthy();
  return code!;
}

/** Types a code into the four boxes; the first has the focus and each digit moves it on. */
async function typeCode(page: Page, code: string) {
  await expect(page.getByLabel("Code character 1")).toBeFocused();
  await page.keyboard.type(code);
}

async function userInfo(page: Page, serviceOrigin: string) {
  return page.evaluate(async (origin) => {
    const reply = await fetch(`${origin}/c/api/userInfo`, {
      headers: { Authorization: localStorage.getItem("token") ?? "" },
    });
    return (await reply.json()).data as { email?: string; nickName?: string };
  }, serviceOrigin);
}

test.beforeEach(async ({ page }) => {
  // The run-time language choice, set before the interface starts.
  await page.addInitScript(() => {
    if (!localStorage.getItem("vantu_language"))
      localStorage.setItem("vantu_language", "en");
  });
});

test("a newcomer signs up by e-mail code, signs out, and comes back by password after a reset", async ({
  page,
  appOrigin,
  serviceOrigin,
  snapshot,
}) => {
  // A whole flow with real codes and pages: longer than one screen's test.
  test.setTimeout(90_000);
  const email = `newcomer-${randomUUID().slice(0, 8)}@example.org`;
  await page.goto(`${appOrigin}/signup`);
  await expect(
    page.getByRole("heading", { name: "Sign up to Vantu" }),
  ).toBeVisible();
  await expect(page.getByText("Create your Vantu account")).toBeVisible();
  await page.getByRole("button", { name: "Continue with email" }).click();
  const continueButton = page.getByRole("button", {
    name: "continue",
    exact: true,
  });
  await expect(continueButton).toBeDisabled();
  await page.getByLabel("Email").fill(email);
  await continueButton.click();

  await expect(page.getByRole("heading", { name: "Enter code" })).toBeVisible();
  await expect(page.getByText("Verification code sent to")).toBeVisible();
  await expect(
    page.getByRole("button", { name: /Resend in \d+s/ }),
  ).toBeDisabled();
  // Sign-up wording offers no password sign-in.
  await expect(
    page.getByRole("button", { name: "Sign in with password" }),
  ).toHaveCount(0);
  await typeCode(page, await codeAfter(email, 0));

  await expect(page).toHaveURL(`${appOrigin}/inbox`);
  await expect(page.getByRole("button", { name: "Settings" })).toBeVisible();
  expect((await userInfo(page, serviceOrigin)).email).toBe(email);

  // A newcomer's first workspace opens under the first-run dialog; this one skips the articles.
  const welcome = page.getByRole("dialog", { name: "How to Save?" });
  await welcome.getByRole("button", { name: "Installed, continue" }).click();
  await page
    .getByRole("dialog", { name: "Start Reading" })
    .getByRole("button", { name: "Skip" })
    .click();
  await expect(page.getByRole("dialog")).toHaveCount(0);

  // Sign out through the settings menu.
  await page.getByRole("button", { name: "Settings" }).hover();
  await page.getByText("Log out", { exact: true }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Exit" }).click();
  await expect(page).toHaveURL(/\/signin\?redirect_url=/, { timeout: 15_000 });
  await expect(
    page.getByRole("heading", { name: "Sign in to Vantu" }),
  ).toBeVisible();

  // A wrong password: the service's message, the field cleared, the account kept.
  await page.getByRole("button", { name: "Continue with email" }).click();
  await page.getByLabel("Email").fill(email);
  await page.getByRole("button", { name: "continue", exact: true }).click();
  await page.getByRole("button", { name: "Sign in with password" }).click();
  await expect(
    page.getByRole("heading", { name: "Enter Password" }),
  ).toBeVisible();
  const password = page.getByLabel("Password", { exact: true });
  await expect(password).toBeFocused();
  await password.fill("not-the-password");
  await page.getByRole("button", { name: "Sign in", exact: true }).click();
  await expect(page.getByText("Incorrect account or password")).toBeVisible();
  await expect(password).toHaveValue("");
  await expect(password).toBeFocused();
  const masked = `${email.slice(0, 2)}****${email.slice(email.indexOf("@") - 2)}`;
  await expect(page.getByText(masked)).toBeVisible();
  await snapshot("signin-wrong-password");

  // Reset the password by code.
  await page.getByRole("button", { name: "Forgot password?" }).click();
  await expect(
    page.getByRole("heading", { name: "Forgot Password" }),
  ).toBeVisible();
  await expect(page.getByLabel("Email")).toHaveValue(email);
  const seen = lettersTo(email).length;
  await page.getByRole("button", { name: "next" }).click();
  await expect(page.getByRole("heading", { name: "Enter code" })).toBeVisible();
  await typeCode(page, await codeAfter(email, seen));
  await expect(
    page.getByRole("heading", { name: "New Password" }),
  ).toBeVisible();
  await page.getByLabel("New password").fill("short");
  await page.getByLabel("Repeat password").fill("short");
  await page.getByRole("button", { name: "confirm" }).click();
  await expect(page.getByText("Must be at least 8 characters")).toBeVisible();
  await expect(page.getByLabel("New password")).toHaveValue("");
  await page.getByLabel("New password").fill("a new secret");
  await page.getByLabel("Repeat password").fill("a new secret");
  await page.getByRole("button", { name: "confirm" }).click();

  // Back on the password view: sign in with the new one.
  await expect(
    page.getByRole("heading", { name: "Enter Password" }),
  ).toBeVisible();
  await password.fill("a new secret");
  await password.press("Enter");
  await expect(page).toHaveURL(`${appOrigin}/inbox`);
  expect((await userInfo(page, serviceOrigin)).email).toBe(email);
});

test("a mobile number passes the captcha before its code is sent, then signs in", async ({
  page,
  appOrigin,
  serviceOrigin,
}) => {
  const mobile = `1${String(Date.now()).slice(-10)}`;
  await page.goto(`${appOrigin}/signin`);
  await page.getByRole("button", { name: "Continue with email" }).click();
  await page.getByLabel("Email").fill(mobile);
  await page.getByRole("button", { name: "continue", exact: true }).click();
  const check = page.getByRole("dialog", { name: "Security check" });
  await check.getByRole("checkbox", { name: "I am not a robot" }).check();
  await check.getByRole("button", { name: "Verify" }).click();
  await expect(
    page.getByText(`+86 ${mobile.slice(0, 3)}******${mobile.slice(-2)}`),
  ).toBeVisible();
  // The captcha took the focus; the person clicks the first box.
  await page.getByLabel("Code character 1").click();
  await typeCode(page, await codeAfter(mobile, 0));
  await expect(page).toHaveURL(`${appOrigin}/inbox`);
  expect(JSON.stringify(await userInfo(page, serviceOrigin))).toContain(mobile);
});

test("the terms must be accepted before going on", async ({
  page,
  appOrigin,
}) => {
  await page.goto(`${appOrigin}/signin`);
  await page.getByRole("checkbox").uncheck();
  await page.getByRole("button", { name: "Continue with email" }).click();
  await expect(page.getByText("请您先阅读并同意条款")).toBeVisible();
  await expect(page.getByLabel("Email")).toHaveCount(0);
});

test("a provider sign-in hands the session over from its pop-up", async ({
  page,
  appOrigin,
  serviceOrigin,
}) => {
  await page.goto(`${appOrigin}/signin`);
  const popupOpened = page.waitForEvent("popup");
  await page.getByRole("button", { name: "Continue with Apple" }).click();
  const popup = await popupOpened;
  const account = `apple-${randomUUID().slice(0, 8)}@example.org`;
  await popup
    .getByRole("textbox", { name: "E-mail address at Apple" })
    .fill(account);
  // The hand-over page posts the session to this window and closes, which may happen before the
  // click is reported: wait for the close from before the click.
  const closed = popup.waitForEvent("close");
  await popup.getByRole("button", { name: "Allow" }).click();
  await closed;
  // The window comes back to the front, as the desktop's does (a background page gets no
  // animation frames).
  await page.bringToFront();
  await expect(page).toHaveURL(`${appOrigin}/inbox`);
  await expect(page.getByRole("button", { name: "Settings" })).toBeVisible();
  expect(await page.evaluate(() => location.search)).toBe("");
  // Signed in as the account the stand-in made for that Apple account.
  expect(JSON.stringify((await userInfo(page, serviceOrigin)) ?? {})).toContain(
    account,
  );
});

test.describe("each form in both languages and themes", () => {
  for (const language of ["en", "zh"]) {
    for (const theme of ["light", "dark"]) {
      test(`${language}, ${theme}`, async ({ page, appOrigin, snapshot }) => {
        await page.addInitScript(
          ([chosen, look]) => {
            localStorage.setItem("vantu_language", chosen);
            localStorage.setItem("theme", look);
          },
          [language, theme],
        );
        const name = (form: string) => `signin-${form}-${language}-${theme}`;
        const t = (en: string, zh: string) => (language === "en" ? en : zh);
        await page.goto(`${appOrigin}/signin`);
        await expect(
          page.getByRole("heading", {
            name: t("Sign in to Vantu", "登录 Vantu"),
          }),
        ).toBeVisible();
        await snapshot(name("entry"));
        await page
          .getByRole("button", {
            name: t("Continue with email", "使用手机号或邮箱继续"),
          })
          .click();
        // A fresh address each time: the service limits the codes one address gets.
        await page
          .getByLabel(t("Email", "手机号或邮箱"))
          .fill(`reader-${randomUUID().slice(0, 8)}@example.org`);
        await snapshot(name("email"));
        await page
          .getByRole("button", { name: t("continue", "继 续"), exact: true })
          .or(page.getByRole("button", { name: "继续", exact: true }))
          .click();
        await expect(
          page.getByRole("heading", { name: t("Enter code", "输入验证码") }),
        ).toBeVisible();
        await snapshot(name("code"));
        await page
          .getByRole("button", {
            name: t("Sign in with password", "使用密码登录"),
          })
          .click();
        await snapshot(name("password"));
        await page
          .getByRole("button", { name: t("Forgot password?", "忘记密码？") })
          .click();
        await snapshot(name("forgot"));
        await page.goto(`${appOrigin}/signup`);
        await snapshot(name("signup"));
      });
    }
  }
});
