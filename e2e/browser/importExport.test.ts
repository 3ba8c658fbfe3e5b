import { readFileSync } from "node:fs";
import { inflateRawSync } from "node:zlib";
import { test, expect, type Page } from "./fixtures";
import { addCard, api, openSettings as open } from "./library";

const PAGE = "/settings/import-export";

/** Moves between pages inside the interface, as the settings menu does (no page load). */
const settingsEntry = (page: Page, name: string) =>
  page.getByRole("link", { name, exact: true });

/**
 * A browser's bookmark file: `count` links spread over nested folders, each with a tag path,
 * and a few bookmarklets that are not web links.
 */
function bookmarkFile(count: number): string {
  const leaves = [
    ["Reading", "Science"],
    ["Reading", "History"],
    ["Work", "Projects", "Harbour survey"],
    ["Work", "Notes"],
  ];
  const perLeaf = count / leaves.length;
  const link = (leaf: number, i: number) =>
    `<DT><A HREF="https://site${i % 41}.example.org/${leaf}/${i}" ADD_DATE="${1_700_000_000 + i}" TAGS="topics/${leaves[leaf].at(-1)!.toLowerCase().replace(/ /g, "-")}">Page ${leaf}-${i}</A>`;
  const open = (name: string) => `<DT><H3>${name}</H3>\n<DL><p>`;
  let body = "";
  leaves.forEach((path, leaf) => {
    body += path.map(open).join("\n") + "\n";
    for (let i = 0; i < perLeaf; i += 1) body += link(leaf, i) + "\n";
    body += "</DL><p>\n".repeat(path.length);
  });
  return (
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n" +
    body +
    "</DL><p>\n"
  );
}

/** The entries of a zip file with their contents, read from its central directory. */
function unzip(bytes: Buffer): Map<string, string> {
  const end = bytes.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  expect(end).toBeGreaterThanOrEqual(0);
  const entries = new Map<string, string>();
  let at = bytes.readUInt32LE(end + 16);
  for (let i = 0; i < bytes.readUInt16LE(end + 10); i += 1) {
    expect(bytes.readUInt32LE(at)).toBe(0x02014b50);
    const method = bytes.readUInt16LE(at + 10);
    const packed = bytes.readUInt32LE(at + 20);
    const size = bytes.readUInt32LE(at + 24);
    const nameLength = bytes.readUInt16LE(at + 28);
    const local = bytes.readUInt32LE(at + 42);
    const name = bytes.subarray(at + 46, at + 46 + nameLength).toString("utf8");
    const data = local + 30 + bytes.readUInt16LE(local + 26) + bytes.readUInt16LE(local + 28);
    const stored = bytes.subarray(data, data + packed);
    const content = method === 8 ? inflateRawSync(stored) : stored;
    expect(content.length).toBe(size);
    entries.set(name, content.toString("utf8"));
    at += 46 + nameLength + bytes.readUInt16LE(at + 30) + bytes.readUInt16LE(at + 32);
  }
  return entries;
}

/**
 * Picks `item` from the submenu of `label` (its arrow is named "right"); the submenu opens on
 * hover once the menu has settled, so the hover is repeated until it shows.
 */
async function pickFromSubmenu(page: Page, label: string, item: string) {
  const entry = page.getByRole("menuitem", { name: item, exact: true });
  await expect(async () => {
    await page
      .getByRole("menuitem", { name: `${label} right`, exact: true })
      .hover({ force: true, timeout: 1000 });
    await expect(entry).toBeVisible({ timeout: 1000 });
  }).toPass({ timeout: 15_000 });
  // The submenu may still slide under the pointer: the item is chosen by its own click event.
  await entry.dispatchEvent("click");
}

/** Saves a picture once a dialog's zoom-in (0.2 s) is over. */
async function pictureOfDialog(page: Page, snapshot: (name: string) => Promise<void>, name: string) {
  await page.waitForTimeout(300);
  await snapshot(name);
}

const cardList = (page: Page) => page.getByRole("list", { name: "Card list" });
const cardNamed = (page: Page, title: string) =>
  page.getByRole("article", { name: title });

test.describe("import and export", () => {
  test.describe.configure({ timeout: 120_000 });

  test("a bookmark file of 2 000 links imports with a bar that survives leaving the page and a reload", async ({
    page,
    appOrigin,
    freshToken,
    snapshot,
  }) => {
    await open(page, appOrigin, freshToken, PAGE);
    const region = page.getByRole("region", { name: "Import & Export" });
    await expect(region.getByRole("button", { name: "Select File" })).toBeVisible();
    await snapshot("import-export-light");

    await page.getByLabel("Import file").setInputFiles({
      name: "bookmarks.html",
      mimeType: "text/html",
      buffer: Buffer.from(bookmarkFile(2000)),
    });
    await expect(region.getByText("bookmarks.html")).toBeVisible();
    await expect(region.getByRole("button", { name: "Reselect" })).toBeVisible();
    await region.getByRole("button", { name: "Start Importing" }).click();

    const notice = page.getByRole("dialog", { name: "Import" });
    await expect(
      notice.getByText("The selected import file has a total of 2000 bookmarks."),
    ).toBeVisible();
    await pictureOfDialog(page, snapshot, "import-notice-light");
    await notice.getByRole("button", { name: "Import" }).click();
    await expect(notice).toBeHidden();

    const bar = region.getByRole("progressbar", { name: "Import progress" });
    await expect(bar).toBeVisible();

    // Away and back inside the interface: the page finds the task again and follows it.
    await settingsEntry(page, "My Account").click();
    await expect(bar).toBeHidden();
    await settingsEntry(page, "Import & Export").click();
    await expect(bar).toBeVisible();
    await expect(bar).toHaveAttribute("aria-valuenow", "100", { timeout: 60_000 });
    await expect(
      region.getByRole("status").filter({ hasText: "Imported 2000, skipped 0" }),
    ).toBeVisible();
    await expect(page.getByText("Bookmark imported successfully")).toBeVisible();
    await snapshot("import-finished-light");

    // A reload of the window still shows how it ended, without telling it again.
    await page.reload();
    await expect(
      region.getByRole("status").filter({ hasText: "Imported 2000, skipped 0" }),
    ).toBeVisible();
    await expect(page.getByText("Bookmark imported successfully")).toHaveCount(0);

    // The folders and tags of the file are in the sidebar.
    await page.goto(`${appOrigin}/inbox`);
    const folders = page.getByRole("tree", { name: "Folders" });
    for (const name of ["Reading", "Work"])
      await expect(folders.getByRole("treeitem", { name: new RegExp(`^${name}`) })).toBeVisible();
    await page.goto(`${appOrigin}/tag?id=untagged`);
    const tags = page.getByRole("tree", { name: /^Tags?$/ });
    await expect(tags.getByRole("treeitem", { name: /^topics/ })).toBeVisible();
  });

  test("the page and its dialogs in the dark", async ({
    page,
    appOrigin,
    freshToken,
    snapshot,
  }) => {
    await open(page, appOrigin, freshToken, PAGE, "dark");
    const region = page.getByRole("region", { name: "Import & Export" });
    await expect(region.getByRole("button", { name: "Select File" })).toBeVisible();
    await snapshot("import-export-dark");

    // The account's address is offered for the mailed export; the service takes the request.
    await region.getByRole("button", { name: "Export", exact: true }).click();
    const mailed = page.getByRole("dialog", { name: "Batch Export" });
    const address = mailed.getByRole("textbox", { name: "Email" });
    await expect(address).toHaveValue(/@example\.com$/);
    await pictureOfDialog(page, snapshot, "batch-export-dark");
    await address.fill("not an address");
    await expect(address).toHaveValue("notanaddress");
    await expect(mailed.getByRole("button", { name: "Export" })).toBeDisabled();
    await address.fill("reader@example.org");
    await mailed.getByRole("button", { name: "Export" }).click();
    await expect(page.getByText("Request for export received")).toBeVisible();

    await page.getByLabel("Import file").setInputFiles({
      name: "links.csv",
      mimeType: "text/csv",
      buffer: Buffer.from("title,url\nTides,https://a.example/t\nMoon,https://b.example/m\n"),
    });
    await region.getByRole("button", { name: "Start Importing" }).click();
    const notice = page.getByRole("dialog", { name: "Import" });
    await expect(notice.getByText("has a total of 2 bookmarks", { exact: false })).toBeVisible();
    await pictureOfDialog(page, snapshot, "import-notice-dark");
    await notice.getByRole("button", { name: "Cancel" }).click();

    // A page of links that are partly not web addresses: those are counted as skipped.
    await page.getByLabel("Import file").setInputFiles({
      name: "links.html",
      mimeType: "text/html",
      buffer: Buffer.from(
        '<a href="https://a.example/1">One</a><a href="https://a.example/2">Two</a>' +
          '<a href="javascript:alert(1)">Bookmarklet</a>',
      ),
    });
    await region.getByRole("button", { name: "Start Importing" }).click();
    await expect(notice.getByText("has a total of 3 bookmarks", { exact: false })).toBeVisible();
    await notice.getByRole("button", { name: "Import" }).click();
    await expect(
      region.getByRole("status").filter({ hasText: "Imported 2, skipped 1" }),
    ).toBeVisible({ timeout: 15_000 });
    await snapshot("import-finished-dark");
  });

  test("a file over 10 MiB goes to storage first and is imported from there", async ({
    page,
    appOrigin,
    freshToken,
  }) => {
    await open(page, appOrigin, freshToken, PAGE);
    const region = page.getByRole("region", { name: "Import & Export" });
    const links =
      '<DL><p>\n<DT><H3>Large</H3>\n<DL><p>\n<DT><A HREF="https://large.example/1">One</A>\n' +
      '<DT><A HREF="https://large.example/2">Two</A>\n</DL><p>\n</DL><p>\n';
    const padding = 10_485_761 - Buffer.byteLength(links) - "<!--".length - "-->".length;
    const file = `${links}<!--${" ".repeat(padding)}-->`;
    expect(Buffer.byteLength(file)).toBe(10_485_761);
    await page.getByLabel("Import file").setInputFiles({
      name: "large.html",
      mimeType: "text/html",
      buffer: Buffer.from(file),
    });
    await region.getByRole("button", { name: "Start Importing" }).click();
    const notice = page.getByRole("dialog", { name: "Import" });
    await expect(notice.getByText("has a total of 2 bookmarks", { exact: false })).toBeVisible();
    const started = page.waitForRequest((request) => request.url().includes("/v2/bookmark/import"));
    await notice.getByRole("button", { name: "Import" }).click();
    const form = (await started).postData() ?? "";
    expect(form).toContain('name="url"');
    expect(form).not.toContain('name="uploadFile"');
    await expect(
      region.getByRole("status").filter({ hasText: "Imported 2, skipped 0" }),
    ).toBeVisible({ timeout: 30_000 });
  });

  test("the page in Chinese", async ({ page, appOrigin, freshToken, snapshot }) => {
    await page.addInitScript(() => localStorage.setItem("vantu_language", "zh"));
    await page.goto(`${appOrigin}/?token=${encodeURIComponent(freshToken)}`);
    await expect(page).toHaveURL(`${appOrigin}/inbox`);
    await page.goto(`${appOrigin}${PAGE}`);
    const region = page.getByRole("region", { name: "导入导出" });
    await expect(region.getByRole("button", { name: "选择文件" })).toBeVisible();
    await expect(region.getByText("每天最多导出 3 次", { exact: false })).toBeVisible();
    await snapshot("import-export-zh-light");
  });

  test("three cards export as one zip from the batch toolbar", async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const titles = ["Tide tables", "Moon phases", "Harbour lights"];
    for (const title of titles)
      await addCard(serviceOrigin, freshToken, {
        title,
        type: 2,
        content: `Notes about ${title.toLowerCase()}.`,
      });
    await open(page, appOrigin, freshToken, "/inbox");
    await expect(cardNamed(page, titles[0])).toBeVisible();

    await cardNamed(page, titles[0]).click({ button: "right" });
    await page.getByRole("menuitem", { name: "Select", exact: true }).click();
    const toolbar = page.getByRole("toolbar", { name: "Batch Operation" });
    await toolbar.getByRole("checkbox").check();
    await toolbar.getByRole("button", { name: "Batch Operation" }).click();
    const download = page.waitForEvent("download");
    await pickFromSubmenu(page, "Export", "Export 3 items to Markdown");
    const file = await download;
    expect(file.suggestedFilename()).toBe("Batch ExportArticle-Uncategorized.zip");
    const entries = unzip(readFileSync((await file.path())!));
    expect([...entries.keys()].sort()).toEqual(titles.map((t) => `${t}.md`).sort());
    for (const title of titles)
      expect(entries.get(`${title}.md`)).toContain(`Notes about ${title.toLowerCase()}.`);
    await expect(page.getByText("Exported", { exact: true })).toBeVisible();
  });

  test("a card copied as Markdown from its menu, and a refused export", async ({
    page,
    context,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    const id = await addCard(serviceOrigin, freshToken, {
      title: "Lighthouse keeping",
      type: 2,
      content: "Trim the wick at dusk.",
    });
    const doomed = await addCard(serviceOrigin, freshToken, {
      title: "Gone before export",
      type: 2,
      content: "This memo is deleted while the list shows it.",
    });
    await open(page, appOrigin, freshToken, "/inbox");
    await expect(cardList(page)).toBeVisible();

    await cardNamed(page, "Lighthouse keeping").click({ button: "right" });
    await pickFromSubmenu(page, "Copy", "Copy as Markdown");
    await expect(page.getByText("Copied", { exact: true })).toBeVisible();
    const expected = await api<string>(serviceOrigin, freshToken, "/search_engines/export/text", {
      engineIds: id,
      type: "md",
      snap: "false",
    });
    expect(expected).toContain("Trim the wick at dusk.");
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(expected);

    // The copy's submenu closes with its menu before the next one opens.
    await page.mouse.move(0, 0);
    await expect(page.getByRole("menuitem", { name: "Copy as Markdown" })).toBeHidden();

    // The service no longer has the card: it answers with an error, which is never saved.
    await api(serviceOrigin, freshToken, `/search_engine/delete/${doomed}`, {});
    let downloaded = false;
    page.on("download", () => (downloaded = true));
    await cardNamed(page, "Gone before export").click({ button: "right" });
    await pickFromSubmenu(page, "Export", "Export as Markdown");
    const failed = page.getByRole("dialog", { name: "Failed to export" });
    await expect(failed.getByText(/Sorry, the export failed/)).toBeVisible();
    await pictureOfDialog(page, snapshot, "export-error-light");
    await failed.getByRole("button", { name: "OK" }).click();
    await expect(failed).toBeHidden();
    expect(downloaded).toBe(false);
  });
});
