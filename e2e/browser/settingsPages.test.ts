import { randomUUID } from "node:crypto";
import { expect, freshAccount, test, type Page } from "./fixtures";
import { addCard, addFolder, api, openSettings, seedVariety } from "./library";
import { servePage } from "./staticServer";

const ARTICLE = `<!doctype html><html><head><title>Migration of the Arctic Tern</title>
<meta name="description" content="The longest journey of any bird, pole to pole."></head>
<body><article><h1>Migration of the Arctic Tern</h1>
${"<p>Each year the arctic tern flies from its breeding grounds in the north to the edge of the southern ice and back again, a journey longer than any other bird makes. Ringed birds have been found thirty years later on the same beaches.</p>".repeat(8)}
</article></body></html>`;


interface CardDetail {
  finished: boolean;
  content: string;
  targetURL: string;
  title: string;
}

/** A card once the service has fetched and read its page. */
async function finishedCard(
  serviceOrigin: string,
  token: string,
  id: string,
): Promise<CardDetail> {
  let card: CardDetail | undefined;
  await expect
    .poll(
      async () => {
        card = await api<CardDetail>(
          serviceOrigin,
          token,
          `/v4/bookmark/detail?bookmarkId=${encodeURIComponent(id)}`,
        );
        return card.finished;
      },
      { timeout: 30_000 },
    )
    .toBe(true);
  return card!;
}

interface ListedCard {
  userSearchEngineID: string;
  targetURL: string;
  title: string;
  starTarget: boolean;
}

/** The cards of the whole library, newest first. */
const allCards = (serviceOrigin: string, token: string) =>
  api<ListedCard[]>(serviceOrigin, token, "/v2/search_engine/my?page=1");

test.describe("statistics, parsing rules, extensions", () => {
  test.describe.configure({ timeout: 90_000 });

  test("statistics shows a seeded library's counts and charts its card kinds", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await seedVariety(serviceOrigin, freshToken);
    const record = await api<Record<string, unknown>>(
      serviceOrigin,
      freshToken,
      "/v2/statistical",
    );
    expect(record.bookmarkCount).toBe(4);
    await openSettings(page, appOrigin, freshToken, "/settings/statistics");
    const statistics = page.getByRole("region", { name: "Statistics" });
    const tile = (title: string) =>
      statistics
        .getByRole("listitem")
        .filter({ has: page.getByText(title, { exact: true }) });
    for (const [title, key] of [
      ["Days", "existDays"],
      ["Cards", "bookmarkCount"],
      ["Folders", "groupCount"],
      ["Tags", "tagCount"],
      ["Notes Length", "noteCharacterCount"],
    ] as const) {
      await expect(tile(title)).toContainText(String(record[key]));
    }
    await expect(tile("Cards")).toContainText("4");

    // The pie: its centre names the total, or the kind under the pointer.
    const chart = statistics.getByRole("figure", { name: "Cards by type" });
    await expect(chart).toContainText("4Cards");
    await chart.getByRole("listitem").filter({ hasText: "Memo" }).hover();
    await expect(chart).toContainText("1Memo");
    await snapshot("statistics-light");

    // The bars carry their counts above them.
    await chart.getByText("Bar", { exact: true }).click();
    await expect(chart.locator("svg").getByText("Memo")).toBeVisible();
    await expect(chart.getByText("Article", { exact: true })).toBeVisible();

    // A saved site offers a smart folder of its cards, named after it.
    const sources = statistics.getByRole("list", {
      name: "Most Favorite Website Sources",
    });
    const coffee = sources
      .getByRole("listitem")
      .filter({ hasText: "https://coffee.example.com" });
    await expect(coffee).toContainText("1");
    await coffee.getByRole("button", { name: "Smart Folders" }).click();
    const dialog = page.getByRole("dialog", { name: "Create a Smart Folder" });
    await expect(dialog.getByRole("textbox", { name: "Name" })).toHaveValue(
      "coffee",
    );
    await expect(dialog.getByRole("textbox", { name: "Keyword" })).toHaveValue(
      "coffee.example.com",
    );
  });

  test("statistics in the dark theme", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await seedVariety(serviceOrigin, freshToken);
    await openSettings(
      page,
      appOrigin,
      freshToken,
      "/settings/statistics",
      "dark",
    );
    const chart = page.getByRole("figure", { name: "Cards by type" });
    await expect(chart).toContainText("4Cards");
    await snapshot("statistics-dark");
    await chart.getByText("Bar", { exact: true }).click();
    await expect(chart.locator("svg").getByText("Memo")).toBeVisible();
    // Let the bars finish growing before the picture.
    await page.waitForTimeout(900);
    await snapshot("statistics-bar-dark");
  });

  test("a site on the never-parse list, handed over from the card menu, is saved without an article", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const site = await servePage(ARTICLE);
    try {
      const address = `${site.origin}/tern`;
      // Saved before any rule: the page is read into an article.
      const before = await finishedCard(
        serviceOrigin,
        freshToken,
        await addCard(serviceOrigin, freshToken, {
          title: "Migration of the Arctic Tern",
          targetURL: address,
        }),
      );
      expect(before.content).toContain("arctic tern");

      await openSettings(page, appOrigin, freshToken, "/inbox");
      const card = page.getByRole("article", {
        name: "Migration of the Arctic Tern",
      });
      await card.click({ button: "right" });
      await page.getByRole("menuitem", { name: "Stop Parsing" }).click();

      await expect(page).toHaveURL(`${appOrigin}/settings/domain-list`);
      const dialog = page.getByRole("dialog", { name: "Add Blacklist" });
      await expect(
        dialog.getByRole("textbox", { name: "Enter URLs to be Filtered" }),
      ).toHaveValue(address);
      await expect(
        dialog.getByRole("radio", { name: /Add as Full URL/ }),
      ).toBeChecked();
      await expect(
        page.getByRole("tab", { name: "Blacklist" }),
      ).toHaveAttribute("aria-selected", "true");
      await dialog.getByRole("button", { name: "Confirm" }).click();
      await expect(dialog).toBeHidden();
      const blacklist = page.getByRole("list", { name: "Blacklist" });
      await expect(
        blacklist.getByRole("link", { name: address }),
      ).toBeVisible();
      expect(
        await page.evaluate(() => localStorage.getItem("vantu_domain_info")),
      ).toBeNull();

      // Saved again now: the page stays a web page.
      const after = await finishedCard(
        serviceOrigin,
        freshToken,
        await addCard(serviceOrigin, freshToken, {
          title: "The tern again",
          targetURL: address,
        }),
      );
      expect(after.content).toBe("");

      // A bare host is kept as a whole domain with "https://" in front; a malformed entry is
      // refused and the dialog stays.
      await page.getByRole("button", { name: "Add Blacklist" }).click();
      const add = page.getByRole("dialog", { name: "Add Blacklist" });
      const field = add.getByRole("textbox", {
        name: "Enter URLs to be Filtered",
      });
      await expect(field).toHaveValue("");
      await expect(
        add.getByRole("radio", { name: /Add as Host URL/ }),
      ).toBeChecked();
      await field.fill("not an address");
      await add.getByRole("button", { name: "Confirm" }).click();
      await expect(
        page.getByText("Error: malformed URL. Please try again later."),
      ).toBeVisible();
      await expect(add).toBeVisible();
      await field.fill("ads.example.com");
      await field.press("Enter");
      await expect(add).toBeHidden();
      const domain = blacklist
        .getByRole("listitem")
        .filter({ hasText: "https://ads.example.com" });
      await expect(domain).toContainText("Host URL");
      await snapshot("domain-list-light");

      // Removed, it is gone from the service's list too.
      await domain
        .getByRole("button", { name: "Remove https://ads.example.com" })
        .click();
      await expect(domain).toHaveCount(0);
      const stored = await api<{ url: string }[]>(
        serviceOrigin,
        freshToken,
        "/articleSite/list?allow=false",
      );
      expect(stored.map((entry) => entry.url)).toEqual([address]);

      await page.getByRole("tab", { name: "Whitelist" }).click();
      await expect(page.getByText("No items")).toBeVisible();
    } finally {
      site.server.close();
    }
  });

  test("a plain link's reader menu opens the whitelist prefilled; the page in the dark theme", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const address = "https://plain.example.org/notes?id=7&x=%20y";
    const id = await addCard(serviceOrigin, freshToken, {
      title: "A plain page",
      targetURL: address,
    });
    await openSettings(page, appOrigin, freshToken, `/card?id=${id}`, "dark");
    await page.getByRole("button", { name: "More" }).hover();
    await page.getByRole("menuitem", { name: "Manage Parsing Rules" }).click();
    const dialog = page.getByRole("dialog", { name: "Add Whitelist" });
    await expect(
      dialog.getByRole("textbox", { name: "Enter URLs to be Filtered" }),
    ).toHaveValue(address);
    await expect(page.getByRole("tab", { name: "Whitelist" })).toHaveAttribute(
      "aria-selected",
      "true",
    );
    await snapshot("domain-list-dialog-dark");
    await dialog.getByRole("button", { name: "Confirm" }).click();
    await expect(
      page
        .getByRole("list", { name: "Whitelist" })
        .getByRole("link", { name: address }),
    ).toBeVisible();
    await snapshot("domain-list-dark");
  });

  test("mail saving settings change and persist", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const folder = `Mailed ${randomUUID().slice(0, 6)}`;
    await addFolder(serviceOrigin, freshToken, folder);
    await openSettings(page, appOrigin, freshToken, "/settings/extensions");
    const enable = page.getByRole("switch", { name: "Enable a Vantu Mailbox" });
    await expect(enable).not.toBeChecked();
    await enable.click();
    await expect(enable).toBeChecked();

    // The service gave the mailbox an address; editing it starts from that one.
    await page.getByRole("button", { name: "Edit" }).click();
    const prefix = page.getByRole("textbox", { name: "Email Prefix" });
    const save = page.getByRole("button", { name: "Save" });
    await expect(prefix).not.toHaveValue("");
    await expect(save).toBeDisabled();
    // Blanks go, capitals become small, and the prefix stops at 30 characters.
    const mine = `r${randomUUID().replace(/-/g, "").slice(0, 9)}`;
    await prefix.fill(`${mine.toUpperCase()} ${"x".repeat(40)}`);
    const kept = `${mine}${"x".repeat(20)}`;
    await expect(prefix).toHaveValue(kept);
    await save.click();
    await expect(page.getByText("Saved.")).toBeVisible();
    await expect(page.getByText(new RegExp(`^${kept}@`))).toBeVisible();

    await page.getByRole("button", { name: "Folder: Uncategorized" }).click();
    const picker = page.getByRole("dialog", { name: "Folder" });
    await picker.getByText(folder, { exact: true }).click();
    await expect(picker).toBeHidden();
    await expect(
      page.getByRole("button", { name: `Folder: ${folder}` }),
    ).toBeVisible();

    await page
      .getByRole("button", { name: "Default tags: Add tag..." })
      .click();
    const tags = page.getByRole("dialog", { name: "Add default tag" });
    const input = tags.getByRole("textbox", { name: "Default tags" });
    await input.fill("mailed/news");
    await input.press("Enter");
    await tags.getByRole("button", { name: "Confirm" }).click();
    await expect(tags).toBeHidden();
    await expect(
      page.getByRole("button", { name: "Default tags: mailed/news" }),
    ).toBeVisible();
    await snapshot("extensions-light");

    // What the service keeps is what the page shows after a reload.
    const stored = await api<{
      open: boolean;
      mailBoxPrefix: string;
      group: { groupName: string };
      tags: { name: string }[];
    }>(serviceOrigin, freshToken, "/v2/user/mail/settings/info?tagDetail=true");
    expect(stored).toMatchObject({
      open: true,
      mailBoxPrefix: kept,
      group: { groupName: folder },
      tags: [{ name: "mailed/news" }],
    });
    await page.reload();
    await expect(
      page.getByRole("switch", { name: "Enable a Vantu Mailbox" }),
    ).toBeChecked();
    await expect(page.getByText(new RegExp(`^${kept}@`))).toBeVisible();
    await expect(
      page.getByRole("button", { name: `Folder: ${folder}` }),
    ).toBeVisible();

    // The WeChat assistant's settings keep their changes too.
    const notify = page.getByRole("switch", {
      name: "Notify me in WeChat after saving",
    });
    const wasOn = await notify.isChecked();
    await notify.click();
    await expect(notify).toBeChecked({ checked: !wasOn });
    await page.getByRole("combobox", { name: "Save WeChat items to" }).click();
    await page.getByTitle(folder, { exact: true }).click();
    const chosen = page
      .getByRole("region", { name: "Extension & Automation" })
      .getByTitle(folder, { exact: true });
    await expect(chosen).toBeVisible();
    await page.getByText("WeChat Collect Assistant").scrollIntoViewIfNeeded();
    await snapshot("extensions-wechat-light");
    await page.reload();
    await expect(notify).toBeChecked({ checked: !wasOn });
    await expect(chosen).toBeVisible();
  });

  test("the API link is made, copied and saves a memo", async ({
    page,
    context,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    await openSettings(page, appOrigin, freshToken, "/settings/extensions");
    const enable = page.getByRole("switch", { name: "Enable API" });
    await expect(enable).not.toBeChecked();
    await enable.click();
    const link = page.getByRole("textbox", { name: "API link" });
    await expect(link).toHaveValue(
      new RegExp(`^${serviceOrigin}/c/api/save/vk_`),
    );
    await page.getByRole("button", { name: "Copy" }).click();
    await expect(page.getByRole("button", { name: "Copied" })).toBeVisible();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied).toBe(await link.inputValue());

    const memo = `Sent through the API link ${randomUUID().slice(0, 6)}`;
    const saved = await fetch(copied, {
      method: "POST",
      body: new URLSearchParams({ content: memo }),
    });
    expect(((await saved.json()) as { code: number }).code).toBe(200);
    await page.goto(`${appOrigin}/inbox`);
    await expect(page.getByText(memo)).toBeVisible();

    // Switched off, the link saves nothing more.
    await page.goto(`${appOrigin}/settings/extensions`);
    await page.getByRole("switch", { name: "Enable API" }).click();
    await page
      .getByRole("dialog", { name: "Stop using the link?" })
      .getByRole("button", { name: "OK" })
      .click();
    await expect(page.getByRole("textbox", { name: "API link" })).toHaveCount(
      0,
    );
    const refused = await fetch(copied, {
      method: "POST",
      body: new URLSearchParams({ content: "too late" }),
    });
    expect(((await refused.json()) as { code: number }).code).not.toBe(200);
  });

  test("bookmarklets run on a loopback page save it into the library through the quick-save page", async ({
    page,
    context,
    appOrigin,
    serviceOrigin,
    snapshot,
  }) => {
    const site = await servePage(ARTICLE);
    try {
      const account = await freshAccount(serviceOrigin);
      const token = account.token;
      const folder = `Clipped ${randomUUID().slice(0, 6)}`;
      const folderId = await addFolder(serviceOrigin, token, folder);
      await openSettings(page, appOrigin, token, "/settings/extensions", "dark");

      const quickAddress = await page
        .getByRole("link", { name: "★ Quick Save" })
        .getAttribute("href");
      expect(quickAddress).toMatch(/^javascript:/);

      await page.getByRole("tab", { name: "Customize Bookmarklet" }).click();
      await page.getByRole("combobox", { name: "Folder" }).click();
      await page.getByTitle(folder, { exact: true }).click();
      await page.getByRole("switch", { name: "Mark as Starred" }).click();
      const generate = page.getByRole("button", { name: "Generate" });
      const name = page.getByRole("textbox", { name: "Display Name" });
      await name.fill("   ");
      await expect(generate).toBeDisabled();
      await name.fill("Save to clips");
      await name.press("Enter");
      const made = page.getByRole("link", { name: "★ Save to clips" });
      await expect(
        page.getByText(
          "Generated, please drag the above button to the browser bookmarks bar.",
        ),
      ).toBeVisible();
      await snapshot("extensions-bookmarklet-dark");
      const address = (await made.getAttribute("href"))!;

      /** Clicks a bookmarklet on the article page; gives the quick-save window and its address. */
      const article = await context.newPage();
      await article.goto(`${site.origin}/tern`);
      const run = async (bookmarklet: string) => {
        const opened = context.waitForEvent("page");
        const request = context.waitForEvent("request", (sent) =>
          sent.url().includes("/tool/collection?"),
        );
        await article.evaluate(
          (code) => new Function(decodeURIComponent(code))(),
          bookmarklet.slice("javascript:".length),
        );
        return { popup: await opened, url: new URL((await request).url()) };
      };

      // The window opens on the service with the page and the choices; the first save signs in.
      const { popup, url } = await run(address);
      expect(`${url.origin}${url.pathname}`).toBe(
        `${serviceOrigin}/my/tool/collection`,
      );
      expect(Object.fromEntries(url.searchParams)).toEqual({
        url: `${site.origin}/tern`,
        title: "Migration of the Arctic Tern",
        description: "The longest journey of any bird, pole to pole.",
        groupId: folderId,
        tags: "",
        starTarget: "true",
        editable: "false",
      });
      await popup.getByLabel("E-mail address").fill(account.email);
      await popup.getByLabel("Password").fill(account.password);
      const closed = popup.waitForEvent("close");
      await popup.getByRole("button", { name: "Sign in and save" }).click();
      await closed;

      // Later clicks save at once; the quick one goes to the inbox.
      const second = await run(quickAddress!);
      await second.popup.waitForEvent("close");

      const saved = await allCards(serviceOrigin, token);
      expect(
        saved.map(({ targetURL, starTarget }) => ({ targetURL, starTarget })),
      ).toEqual([
        { targetURL: `${site.origin}/tern`, starTarget: false },
        { targetURL: `${site.origin}/tern`, starTarget: true },
      ]);
      await page.goto(`${appOrigin}/starred`);
      await expect(
        page.getByRole("article", { name: "Migration of the Arctic Tern" }),
      ).toBeVisible();
    } finally {
      site.server.close();
    }
  });
});
