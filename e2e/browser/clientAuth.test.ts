// Another application's authorisation request: signed in through the classic form, its code
// arrives at the registered address and buys one token; an unregistered address is refused
// before anything is asked.
import { execFileSync } from "node:child_process";
import { randomUUID } from "node:crypto";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test, expect, type Page } from "./fixtures";

const CALLBACK = "https://notes.example/callback";

function register(name: string): { clientId: string; secret: string } {
  const printed = execFileSync(
    process.env.VANTU_SERVICE!,
    [
      "client",
      "add",
      name,
      "--redirect",
      CALLBACK,
      "--data",
      process.env.VANTU_E2E_DATA!,
    ],
    { encoding: "utf8" },
  );
  return {
    clientId: /client_id (\S+)/.exec(printed)![1],
    secret: /client_secret (\S+)/.exec(printed)![1],
  };
}

function addUser(email: string, password: string) {
  execFileSync(
    process.env.VANTU_SERVICE!,
    [
      "user",
      "add",
      email,
      "--password",
      password,
      "--data",
      process.env.VANTU_E2E_DATA!,
    ],
    { encoding: "utf8" },
  );
}

/** Catches the hand-over's POST to the application's address; gives its fields. */
function catchHandOver(page: Page): Promise<URLSearchParams> {
  return new Promise((resolve) => {
    void page.route(`${CALLBACK}**`, async (route) => {
      resolve(new URLSearchParams(route.request().postData() ?? ""));
      await route.fulfill({
        contentType: "text/html",
        body: "<h1>Notes is connected</h1>",
      });
    });
  });
}

async function english(page: Page) {
  await page.addInitScript(() => localStorage.setItem("vantu_language", "en"));
}

test("a registered application is authorised through the sign-in form and its code buys one token", async ({
  page,
  appOrigin,
  serviceOrigin,
  snapshot,
}) => {
  const client = register("Notes");
  const email = `oauth-${randomUUID()}@example.com`;
  addUser(email, "reader password");
  await english(page);
  const handedOver = catchHandOver(page);
  const query = new URLSearchParams({
    client_id: client.clientId,
    redirect_uri: CALLBACK,
    state: "s-42",
  });
  await page.goto(`${appOrigin}/signin?${query}`);

  await expect(
    page.getByRole("heading", { name: "Welcome back!" }),
  ).toBeVisible();
  await expect(
    page.getByText("Notes asks to use your Vantu library"),
  ).toBeVisible();
  await snapshot("client-auth-signin");
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Enter Password").fill("reader password");
  // The terms come first.
  await page.getByRole("button", { name: "Log in" }).click();
  await expect(
    page.getByText('Please read and agree to the "User Terms"'),
  ).toBeVisible();
  await page
    .getByRole("checkbox", { name: "I have read and agreed to the" })
    .check();
  await page.getByRole("button", { name: "Log in" }).click();

  const fields = await handedOver;
  expect(fields.get("state")).toBe("s-42");
  const code = fields.get("code")!;
  expect(code).toMatch(/^[0-9a-f]{64}$/);
  await expect(
    page.getByRole("heading", { name: "Notes is connected" }),
  ).toBeVisible();

  const exchange = () =>
    fetch(`${serviceOrigin}/c/oauth2/token`, {
      method: "POST",
      body: new URLSearchParams({
        grant_type: "authorization_code",
        code,
        client_id: client.clientId,
        client_secret: client.secret,
        redirect_uri: CALLBACK,
      }),
    });
  const first = await exchange();
  expect(first.status).toBe(200);
  const { access_token: token } = (await first.json()) as {
    access_token: string;
  };
  const info = await fetch(`${serviceOrigin}/c/api/userInfo`, {
    headers: { Authorization: token },
  });
  expect(((await info.json()) as { data: { email: string } }).data.email).toBe(
    email,
  );
  const second = await exchange();
  expect(second.status).toBe(400);
  expect(((await second.json()) as { error: string }).error).toBe(
    "invalid_grant",
  );
});

test("an address the application did not register is refused before any sign-in", async ({
  page,
  appOrigin,
}) => {
  const client = register("Notes");
  await english(page);
  const query = new URLSearchParams({
    client_id: client.clientId,
    redirect_uri: "https://evil.example/cb",
  });
  await page.goto(`${appOrigin}/signin?${query}`);
  await expect(page.getByRole("alert")).toHaveText("Invalide redirect_uri.");
  await expect(page.getByRole("button", { name: "Log in" })).toHaveCount(0);

  await page.goto(
    `${appOrigin}/signin?${new URLSearchParams({ client_id: "nobody", redirect_uri: CALLBACK })}`,
  );
  await expect(page.getByRole("alert")).toHaveText("Invalide client_id.");
});

/** The newest code the service wrote to its outbox for `address`. */
function lastCode(address: string): string | undefined {
  const folder = join(process.env.VANTU_E2E_DATA!, "outbox");
  const letters = readdirSync(folder)
    .sort()
    .map((name) => readFileSync(join(folder, name), "utf8"))
    .filter((text) => text.startsWith(`To: ${address}\n`));
  return /verification code is (\w+)/.exec(letters.at(-1) ?? "")?.[1];
}

test("a sign-up for an application ends on the hand-over page with its link", async ({
  page,
  appOrigin,
  snapshot,
}) => {
  const email = `signup-${randomUUID()}@example.com`;
  await english(page);
  await page.goto(
    `${appOrigin}/signup?${new URLSearchParams({ client_id: "notes", redirect_uri: CALLBACK })}`,
  );
  const next = page.getByRole("button", { name: "Next" });
  await expect(next).toBeDisabled();
  await page.getByLabel("Enter your email address").fill(email);
  await page.getByRole("button", { name: "Send Code" }).click();
  const check = page.getByRole("dialog", { name: "Security check" });
  await check.getByRole("checkbox", { name: "I am not a robot" }).check();
  await check.getByRole("button", { name: "Verify" }).click();
  await expect(
    page.getByRole("button", { name: /^Send again \(\d+s\)$/ }),
  ).toBeDisabled();
  await expect.poll(() => lastCode(email)).toBeTruthy();
  await page.getByLabel("Verification Code").fill(lastCode(email)!);
  await page
    .getByRole("checkbox", { name: "I have read and agreed to the" })
    .check();
  await snapshot("client-auth-signup");
  await next.click();

  await page.getByLabel("Username").fill("Newcomer");
  await page.getByLabel("Set Password").fill("a new password");
  await page.getByLabel("Enter your password again").fill("another password");
  await expect(page.getByText("Passwords do NOT match.")).toBeVisible();
  await expect(page.getByRole("button", { name: "Sign up" })).toBeDisabled();
  await page.getByLabel("Enter your password again").fill("a new password");
  await page.getByRole("button", { name: "Sign up" }).click();
  await expect(page).toHaveURL(
    /\/auth-success\/vantu%253A%252F%252Flogin%253Ftoken%253D[0-9a-f]{64}$/,
  );
});

test("the reset form goes on only with a valid account and its code", async ({
  page,
  appOrigin,
  snapshot,
}) => {
  await english(page);
  await page.goto(`${appOrigin}/password_reset?client_id=notes`);
  await expect(
    page.getByRole("heading", { name: "Forgot password?" }),
  ).toBeVisible();
  await page.getByLabel("Account").fill("not an account");
  await page.getByLabel("Enter code").fill("1234");
  await expect(
    page.getByText("Wrong phone number or email address"),
  ).toBeVisible();
  await expect(page.getByRole("button", { name: "Next" })).toBeDisabled();
  await expect(page.getByRole("button", { name: "Send Code" })).toBeDisabled();
  await page.getByLabel("Account").fill("someone@example.com");
  await expect(page.getByRole("button", { name: "Next" })).toBeEnabled();
  await snapshot("client-auth-reset");
});
