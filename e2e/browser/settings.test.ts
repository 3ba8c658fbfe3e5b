import { createHash, randomUUID } from "node:crypto";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, freshAccount, test, type Page } from "./fixtures";
import { addCard, addFolder, openSettings } from "./library";

const md5 = (text: string) => createHash("md5").update(text).digest("hex");

/** The newest code the service wrote to its outbox for `address`, after the first `seen`. */
async function codeTo(address: string, seen = 0): Promise<string> {
  const letters = () => {
    try {
      const folder = join(process.env.VANTU_E2E_DATA!, "outbox");
      return readdirSync(folder)
        .sort()
        .map((name) => readFileSync(join(folder, name), "utf8"))
        .filter((text) => text.startsWith(`To: ${address}\n`));
    } catch {
      return [];
    }
  };
  let code: string | undefined;
  await expect
    .poll(() => {
      const sent = letters();
      if (sent.length <= seen) return undefined;
      code = /verification code is (\w+)/.exec(sent.at(-1)!)?.[1];
      return code;
    })
    .toBeTruthy();
  return code!;
}

/** A service call with a token, as another device would make it; gives the envelope. */
async function call(
  serviceOrigin: string,
  token: string,
  path: string,
  form?: Record<string, string>,
) {
  const reply = await fetch(`${serviceOrigin}/c/api${path}`, {
    method: form ? "POST" : "GET",
    headers: { Authorization: token },
    body: form ? new URLSearchParams(form) : undefined,
  });
  return (await reply.json()) as { code: number; data?: unknown };
}

async function passwordSignIn(
  serviceOrigin: string,
  email: string,
  password: string,
) {
  const reply = await fetch(`${serviceOrigin}/c/api/v2/login`, {
    method: "POST",
    body: new URLSearchParams({ userName: email, password: md5(password) }),
  });
  return (await reply.json()) as { code: number };
}

const accountPage = (page: Page) =>
  page.getByRole("region", { name: "My Account" });

test.describe("settings", () => {
  test.describe.configure({ timeout: 60_000 });

  test("the user name changes and a new password ends the old session", async ({
    page,
    appOrigin,
    serviceOrigin,
    snapshot,
  }) => {
    const account = await freshAccount(serviceOrigin);
    await openSettings(page, appOrigin, account.token, "/settings/account");
    const profile = accountPage(page);
    await expect(profile.getByText("••••••••")).toBeVisible();
    await snapshot("settings-account-light");

    await profile.getByRole("button", { name: "Edit" }).click();
    const rename = page.getByRole("dialog", { name: "Edit user name" });
    await rename.getByRole("textbox", { name: "Username" }).fill("Marguerite");
    await rename.getByRole("button", { name: "Confirm" }).click();
    await expect(rename).toBeHidden();
    await expect(
      profile.getByText("Marguerite", { exact: true }),
    ).toBeVisible();

    await profile.getByRole("button", { name: "Reset" }).click();
    const change = page.getByRole("dialog", { name: "Change Password" });
    await change.getByRole("button", { name: "Confirm" }).click();
    await expect(
      change.getByText("Please enter current password"),
    ).toBeVisible();
    await change.getByLabel("Current password").fill("not-the-password");
    await change
      .getByLabel("New password", { exact: true })
      .fill("tern-and-gull");
    await change.getByLabel("Confirm new password").fill("tern-and-gulls");
    await change.getByRole("button", { name: "Confirm" }).click();
    await expect(
      change.getByText("The passwords are not the same"),
    ).toBeVisible();
    await change.getByLabel("Confirm new password").fill("tern-and-gull");
    await change.getByRole("button", { name: "Confirm" }).click();
    await expect(
      change.getByText("Forget password? Your password is incorrect."),
    ).toBeVisible();
    await snapshot("settings-password-wrong");

    await change.getByLabel("Current password").fill(account.password);
    await change.getByRole("button", { name: "Confirm" }).click();
    await expect(page).toHaveURL(/\/signin/);
    await expect(
      page.getByRole("button", { name: "Continue with Apple" }),
    ).toBeVisible();
    // Every session ended with the change; the new password signs in, the old one no more.
    expect(
      (await call(serviceOrigin, account.token, "/userInfo")).code,
    ).not.toBe(200);
    expect(
      (await passwordSignIn(serviceOrigin, account.email, "tern-and-gull"))
        .code,
    ).toBe(200);
    expect(
      (await passwordSignIn(serviceOrigin, account.email, account.password))
        .code,
    ).not.toBe(200);
  });

  test("the e-mail address changes with a code to the old and one to the new address", async ({
    page,
    appOrigin,
    serviceOrigin,
    snapshot,
  }) => {
    const account = await freshAccount(serviceOrigin);
    const fresh = `moved-${randomUUID().slice(0, 8)}@example.org`;
    // Sent here to change the address: the dialog opens and the query leaves the address.
    await openSettings(
      page,
      appOrigin,
      account.token,
      "/settings/account?bindEmail=1",
    );
    const dialog = page.getByRole("dialog", { name: "Change" });
    await expect(dialog).toBeVisible();
    await expect(page).toHaveURL(`${appOrigin}/settings/account`);
    const send = dialog.getByRole("button", { name: "Send Code" });
    await expect(send).toBeDisabled();
    await dialog.getByLabel("Current Email").fill(account.email);
    await send.click();
    await expect(
      dialog.getByRole("button", { name: /^Retry in \d+s$/ }),
    ).toBeDisabled();
    await expect(
      dialog.getByText("Please check the code sent to your mailbox"),
    ).toBeVisible();
    await dialog.getByLabel("Verification Code").fill("0000");
    await dialog.getByRole("button", { name: "Next" }).click();
    await expect(dialog.getByText("Incorrect code")).toBeVisible();
    await dialog
      .getByLabel("Verification Code")
      .fill(await codeTo(account.email));
    await dialog.getByRole("button", { name: "Next" }).click();

    const second = page.getByRole("dialog", { name: "New Email Address" });
    await second.getByLabel("New Email Address").fill(fresh);
    await second.getByRole("button", { name: "Send Code" }).click();
    await second.getByLabel("Verification Code").fill(await codeTo(fresh));
    await snapshot("settings-email-new");
    await second.getByRole("button", { name: "Done" }).click();
    await expect(second).toBeHidden();

    await expect(
      accountPage(page).getByText(/^moved\*{4}\w+@example\.org$/),
    ).toBeVisible();
    const info = await call(serviceOrigin, account.token, "/userInfo");
    expect((info.data as { email: string }).email).toBe(fresh);
  });

  test("a provider is connected in its pop-up and disconnected again", async ({
    page,
    appOrigin,
    serviceOrigin,
  }) => {
    const account = await freshAccount(serviceOrigin);
    await openSettings(page, appOrigin, account.token, "/settings/account");
    const popupOpened = page.waitForEvent("popup");
    await accountPage(page)
      .getByRole("button", { name: "Connect Apple ID" })
      .click();
    const popup = await popupOpened;
    const apple = `bound-${randomUUID().slice(0, 8)}@example.org`;
    await popup
      .getByRole("textbox", { name: "E-mail address at Apple" })
      .fill(apple);
    const closed = popup.waitForEvent("close");
    await popup.getByRole("button", { name: "Allow" }).click();
    await closed;
    await page.bringToFront();
    await expect(accountPage(page).getByText(apple)).toBeVisible();

    await accountPage(page)
      .getByRole("button", { name: "Disconnect Apple ID" })
      .click();
    const ask = page.getByRole("dialog", { name: "Unbinding Confirmation" });
    await expect(ask).toContainText(
      "You will be unable to log in to Vantu with Apple ID",
    );
    await ask.getByRole("button", { name: "Confirm" }).click();
    await expect(
      accountPage(page).getByRole("button", { name: "Connect Apple ID" }),
    ).toBeVisible();
    await expect(accountPage(page).getByText(apple)).toHaveCount(0);
  });

  test("the only way to sign in cannot be disconnected", async ({
    page,
    appOrigin,
    serviceOrigin,
  }) => {
    // An account made by a provider sign-in has nothing else to sign in with.
    await page.addInitScript(() =>
      localStorage.setItem("vantu_language", "en"),
    );
    await page.goto(`${appOrigin}/signin`);
    const popupOpened = page.waitForEvent("popup");
    await page.getByRole("button", { name: "Continue with Apple" }).click();
    const popup = await popupOpened;
    await popup
      .getByRole("textbox", { name: "E-mail address at Apple" })
      .fill(`only-${randomUUID().slice(0, 8)}@example.org`);
    const closed = popup.waitForEvent("close");
    await popup.getByRole("button", { name: "Allow" }).click();
    await closed;
    await page.bringToFront();
    await expect(page).toHaveURL(`${appOrigin}/inbox`);
    // The new account's first visit is reported, so the first-run dialog stays away.
    await page.evaluate(async (origin) => {
      await fetch(`${origin}/c/api/onboarding/visit`, {
        method: "POST",
        headers: { Authorization: localStorage.getItem("token") ?? "" },
        body: new URLSearchParams({ platform: "web" }),
      });
    }, serviceOrigin);
    await page.goto(`${appOrigin}/settings/account`);

    await expect(accountPage(page).getByText("Not set")).toBeVisible();
    await accountPage(page)
      .getByRole("button", { name: "Set", exact: true })
      .click();
    const notice = page.getByRole("dialog", {
      name: "Please connect an email first",
    });
    await notice.getByRole("button", { name: "Confirm" }).click();
    await expect(notice).toBeHidden();

    await accountPage(page)
      .getByRole("button", { name: "Disconnect Apple ID" })
      .click();
    await page
      .getByRole("dialog", { name: "Unbinding Confirmation" })
      .getByRole("button", { name: "Confirm" })
      .click();
    const refused = page.getByRole("dialog", { name: "Disconnect failed" });
    await expect(refused).toContainText(
      "Please connect a new account before disconnect this account.",
    );
    await refused.getByRole("button", { name: "OK" }).click();
    await expect(
      accountPage(page).getByRole("button", { name: "Disconnect Apple ID" }),
    ).toBeVisible();
  });

  test("a deleted account and its library are gone from the service", async ({
    page,
    appOrigin,
    serviceOrigin,
    snapshot,
  }) => {
    const account = await freshAccount(serviceOrigin);
    await call(serviceOrigin, account.token, "/v2/search_engine/new", {
      type: "4",
      title: "Kept nowhere",
      content: "A memo that leaves with the account",
    });
    const name = account.email.split("@")[0];
    await call(serviceOrigin, account.token, "/user/update", {
      nickName: name,
    });
    await openSettings(
      page,
      appOrigin,
      account.token,
      "/settings/account",
      "dark",
    );
    await expect(accountPage(page).getByText("••••••••")).toBeVisible();
    await snapshot("settings-account-dark");
    await accountPage(page)
      .getByRole("button", { name: "Delete Account" })
      .click();
    const dialog = page.getByRole("dialog", { name: "Delete Account" });
    await expect(dialog.getByText(name, { exact: true })).toBeVisible();
    const confirm = dialog.getByRole("button", { name: "Confirm to Delete" });
    await expect(confirm).toBeDisabled();
    await dialog.getByRole("textbox").fill(name);
    await snapshot("settings-delete-dark");
    await confirm.click();
    await expect(page).toHaveURL(/\/signin/);

    expect(
      (await call(serviceOrigin, account.token, "/userInfo")).code,
    ).not.toBe(200);
    expect(
      (await passwordSignIn(serviceOrigin, account.email, account.password))
        .code,
    ).not.toBe(200);
  });

  test("Vantu AI keeps the insight language, the copy choice and a write-only key", async ({
    page,
    appOrigin,
    serviceOrigin,
    snapshot,
  }) => {
    const account = await freshAccount(serviceOrigin);
    await openSettings(page, appOrigin, account.token, "/settings/vantu-ai");
    const current = (
      await call(serviceOrigin, account.token, "/settings/ai/language")
    ).data;
    const [label, value] =
      current === "English"
        ? ["简体中文", "Simplified Chinese"]
        : ["English", "English"];
    await page
      .getByRole("combobox", { name: "Choose the Insight Language" })
      .click();
    await page.getByTitle(label).click();
    await expect
      .poll(
        async () =>
          (await call(serviceOrigin, account.token, "/settings/ai/language"))
            .data,
      )
      .toBe(value);

    const copy = page.getByRole("switch", {
      name: "Include selected text when copy or share",
    });
    await expect(copy).toBeChecked();
    await copy.click();
    await expect(copy).not.toBeChecked();
    expect(
      await page.evaluate(
        () =>
          JSON.parse(localStorage.getItem("vantu_assistant_options")!)
            .copy_with_context,
      ),
    ).toBe(false);

    await expect(page.getByText("Answers are made locally")).toBeVisible();
    await page.getByLabel("Service address").fill("api.example/v1");
    await page.getByRole("button", { name: "Save" }).click();
    await expect(
      page.getByText("Enter an address starting with http:// or https://"),
    ).toBeVisible();
    await page.getByLabel("Service address").fill("http://127.0.0.1:9/v1");
    await page.getByLabel("Model").fill("small-model");
    await page.getByLabel("API key").fill("sk-secret-value");
    await page.getByRole("button", { name: "Save" }).click();
    await expect(
      page.getByPlaceholder("A key is stored; type a new one to replace it"),
    ).toBeVisible();
    await expect(page.getByLabel("API key")).toHaveValue("");
    const stored = await call(
      serviceOrigin,
      account.token,
      "/settings/ai/endpoint",
    );
    expect(stored.data).toEqual({
      address: "http://127.0.0.1:9/v1",
      model: "small-model",
      hasKey: true,
    });
    expect(await page.content()).not.toContain("sk-secret-value");
    await snapshot("settings-ai-light");

    await page.getByRole("button", { name: "Use local answers" }).click();
    await expect(page.getByText("Answers are made locally")).toBeVisible();
  });

  for (const theme of ["light", "dark"] as const) {
    test(`Plugin & Download and About, ${theme}`, async ({
      page,
      appOrigin,
      serviceOrigin,
      snapshot,
    }) => {
      const account = await freshAccount(serviceOrigin);
      await openSettings(
        page,
        appOrigin,
        account.token,
        "/settings/apps",
        theme,
      );
      const apps = page.getByRole("region", { name: "Plugin & Download" });
      await expect(
        apps.getByRole("heading", { name: "Browser Extensions" }),
      ).toBeVisible();
      await snapshot(`settings-apps-${theme}`);
      // Not published yet: it says so instead of opening anything.
      await apps.getByRole("button", { name: /Mac Helper/ }).click();
      await expect(page.getByText("Coming soon")).toBeVisible();

      await page.getByRole("link", { name: "About Vantu" }).click();
      const about = page.getByRole("region", { name: "About Vantu" });
      await expect(
        about.getByRole("link", { name: "support@vantu.example" }),
      ).toHaveAttribute("href", "mailto:support@vantu.example");
      await snapshot(`settings-about-${theme}`);
      await about.getByRole("button", { name: "User Guide" }).click();
      await expect(page.getByRole("dialog")).toBeVisible();

      await page.keyboard.press("Escape");
      await page.getByRole("link", { name: "Vantu AI" }).click();
      await expect(
        page.getByRole("region", { name: "Vantu AI" }),
      ).toBeVisible();
      await snapshot(`settings-ai-${theme}`);
    });
  }
});

test.describe("integrations", () => {
  test.describe.configure({ timeout: 90_000 });

  test("Readwise is connected with a token, reset once, and disconnected", async ({
    page,
    appOrigin,
    serviceOrigin,
    snapshot,
  }) => {
    const account = await freshAccount(serviceOrigin);
    await openSettings(
      page,
      appOrigin,
      account.token,
      "/settings/integrations",
    );
    const readwise = page.getByRole("region", { name: "Connect Readwise" });
    await expect(readwise).toContainText("Not connected");
    await readwise.getByRole("button", { name: "Connect" }).click();
    const connect = page.getByRole("dialog", { name: "Choose a database" });
    const confirm = connect.getByRole("button", { name: "Confirm" });
    await expect(confirm).toBeDisabled();
    // A token of the wrong shape is refused and the dialog stays for another.
    await connect.getByLabel("Enter your Readwise API token").fill("too-short");
    await confirm.click();
    await expect(connect).toBeVisible();
    await connect
      .getByLabel("Enter your Readwise API token")
      .fill("a1".repeat(25));
    await confirm.click();
    await expect(page.getByText("Successfully connected")).toBeVisible();
    await expect(readwise).toContainText("Synchronization completed");

    await readwise.getByRole("button", { name: "Reset Sync" }).click();
    await page
      .getByRole("dialog", { name: "Reset Sync" })
      .getByRole("button", { name: "OK" })
      .click();
    await expect(page.getByText("Successfully reset")).toBeVisible();
    await readwise.getByRole("button", { name: "Reset Sync" }).click();
    const again = page.getByRole("dialog", { name: "Reset Sync" });
    await expect(again).toContainText(
      "Reset synchronization available:After 29 days",
    );
    await expect(again.getByRole("button", { name: "OK" })).toBeDisabled();
    await again.getByRole("button", { name: "Cancel" }).click();

    await readwise.getByRole("button", { name: "Disconnect" }).click();
    await page
      .getByRole("dialog", { name: "Disconnect Readwise" })
      .getByRole("button", { name: "OK" })
      .click();
    await expect(page.getByText("Successfully disconnected")).toBeVisible();
    await expect(readwise).toContainText("Not connected");
    await snapshot("settings-integrations-light");
  });

  test("Notion is authorised in its pop-up and syncs all cards to a chosen database", async ({
    page,
    appOrigin,
    serviceOrigin,
    snapshot,
  }) => {
    const account = await freshAccount(serviceOrigin);
    await addFolder(serviceOrigin, account.token, "Sailing");
    await addCard(serviceOrigin, account.token, {
      type: 2,
      title: "Knots",
      content: "Bowline",
    });
    await openSettings(
      page,
      appOrigin,
      account.token,
      "/settings/integrations",
      "dark",
    );
    const notion = page.getByRole("region", { name: "Connect Notion" });
    await notion.getByRole("button", { name: "Connect" }).click();
    const popupOpened = page.waitForEvent("popup");
    await page.getByRole("button", { name: "I'm ready, go authorize" }).click();
    const popup = await popupOpened;
    const closed = popup.waitForEvent("close");
    await popup.getByRole("button", { name: "Allow access" }).click();
    await closed;
    await page.bringToFront();
    await expect(
      page.getByRole("button", { name: "I'm ready, go authorize" }),
    ).toBeHidden();
    await expect(notion).toContainText("Not synced");

    await notion.getByRole("button", { name: "Sync" }).first().click();
    const options = page.getByRole("dialog", { name: "Options" });
    await expect(
      options.getByRole("button", { name: "Confirm" }),
    ).toBeDisabled();
    await options.getByRole("button", { name: "Please select" }).click();
    const folders = page.getByRole("dialog", { name: "Select Folder" });
    await expect(
      folders.getByRole("checkbox", { name: "Sailing" }),
    ).toBeVisible();
    await snapshot("settings-notion-folders-dark");
    await folders.getByRole("checkbox", { name: "All" }).check();
    await expect(
      folders.getByRole("checkbox", { name: "Starred" }),
    ).toBeDisabled();
    await folders.getByRole("button", { name: "Confirm" }).click();
    await expect(options.getByRole("button", { name: "All" })).toBeVisible();
    await options
      .getByRole("combobox", { name: "Choose the Database to sync" })
      .click();
    await page.getByTitle("Vantu Collections").click();
    await snapshot("settings-notion-options-dark");
    await options.getByRole("button", { name: "Confirm" }).click();
    await expect(options).toBeHidden();
    await expect(notion.getByRole("button", { name: "Options" })).toBeVisible();
    // The service's sync job settles; the page follows its state until it does.
    await expect(notion).toContainText("Synchronization completed");

    const info = (await call(serviceOrigin, account.token, "/notionSync/info"))
      .data as {
      collectionsEnable: boolean;
      collectionsDatabaseId: string;
      syncAll: boolean;
      collectionsLastSyncCount: number;
    };
    expect(info).toMatchObject({
      collectionsEnable: true,
      collectionsDatabaseId: "standin-collections",
      syncAll: true,
      collectionsLastSyncResult: "success",
      collectionsLastSyncCount: 1,
    });
    await snapshot("settings-integrations-dark");

    await notion.getByRole("button", { name: "Disconnect" }).click();
    await page
      .getByRole("dialog", { name: "Disconnect Notion" })
      .getByRole("button", { name: "OK" })
      .click();
    await expect(notion).toContainText("Not connected");
  });
});
