import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { expect, test, type Page } from "./fixtures";
import { addCard, api } from "./library";

const OWNER = "owner@example.org";
const PASSWORD = "owner-password";

/**
 * A service of its own whose owner this test is: a restore replaces the whole library, which the
 * suite's shared service must not see.
 */
async function ownLibrary(appOrigin: string) {
  const data = mkdtempSync(join(tmpdir(), "vantu-library-"));
  const program = process.env.VANTU_SERVICE!;
  execFileSync(
    program,
    ["user", "add", OWNER, "--password", PASSWORD, "--data", data],
    {
      stdio: "ignore",
    },
  );
  const child: ChildProcess = spawn(
    program,
    [
      "serve",
      "--data",
      data,
      "--listen",
      "127.0.0.1:0",
      "--origin",
      appOrigin,
      "--owner",
      OWNER,
    ],
    { stdio: ["ignore", "pipe", "ignore"] },
  );
  const lines = createInterface({ input: child.stdout! })[
    Symbol.asyncIterator
  ]();
  const serviceOrigin = new URL((await lines.next()).value as string).origin;
  const socketOrigin = new URL((await lines.next()).value as string).origin;
  const login = await fetch(`${serviceOrigin}/c/api/v2/login`, {
    method: "POST",
    body: new URLSearchParams({
      userName: OWNER,
      password: createHash("md5").update(PASSWORD).digest("hex"),
    }),
  });
  const token = ((await login.json()) as { data: { token: string } }).data
    .token;
  await fetch(`${serviceOrigin}/c/api/onboarding/visit`, {
    method: "POST",
    headers: { Authorization: token },
    body: new URLSearchParams({ platform: "web" }),
  });
  return {
    data,
    serviceOrigin,
    socketOrigin,
    token,
    stop: async () => {
      const exited = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await exited;
      rmSync(data, { recursive: true, force: true });
    },
  };
}

async function openLibraryPage(
  page: Page,
  appOrigin: string,
  library: Awaited<ReturnType<typeof ownLibrary>>,
) {
  await page.addInitScript(
    (origins) => {
      window.__VANTU_RUNTIME__ = origins;
      localStorage.setItem("vantu_language", "en");
    },
    {
      serviceOrigin: library.serviceOrigin,
      socketOrigin: library.socketOrigin,
    },
  );
  await page.goto(`${appOrigin}/?token=${encodeURIComponent(library.token)}`);
  await expect(page).toHaveURL(`${appOrigin}/inbox`);
  await page.goto(`${appOrigin}/settings/library`);
  return page.getByRole("region", { name: "Library" }).first();
}

test("the library is backed up to a file and restored from it; a file that is no backup changes nothing", async ({
  page,
  appOrigin,
  snapshot,
}, testInfo) => {
  const library = await ownLibrary(appOrigin);
  try {
    const cardId = await addCard(library.serviceOrigin, library.token, {
      type: 2,
      title: "Harbour notes",
      content: "Tides and moorings",
    });
    const settings = await openLibraryPage(page, appOrigin, library);
    await expect(settings).toContainText(library.data);
    await expect(settings).toContainText(/\d+(\.\d)? (KB|MB)/);
    await snapshot("settings-library-light");

    const downloaded = page.waitForEvent("download");
    await settings.getByRole("button", { name: "Back Up" }).click();
    const download = await downloaded;
    expect(download.suggestedFilename()).toMatch(
      /^Vantu library \d{4}-\d\d-\d\d\.zip$/,
    );
    const archive = testInfo.outputPath("backup.zip");
    await download.saveAs(archive);
    await expect(page.getByText("Backup saved")).toBeVisible();

    await api(
      library.serviceOrigin,
      library.token,
      `/search_engine/delete/${cardId}`,
      {},
    );
    await api(
      library.serviceOrigin,
      library.token,
      "/search_engines/recycle/clean",
      {
        searchEngines: JSON.stringify([{ userSearchEngineID: cardId }]),
      },
    );

    const restoreFrom = async (file: string) => {
      const chooser = page.waitForEvent("filechooser");
      await settings
        .getByRole("button", { name: "Choose Backup File" })
        .click();
      await (await chooser).setFiles(file);
      const dialog = page.getByRole("dialog", { name: "Restore Library" });
      await dialog.getByRole("button", { name: "Restore" }).click();
      await expect(dialog).toBeHidden();
    };

    const notABackup = testInfo.outputPath("notes.zip");
    writeFileSync(notABackup, "not an archive");
    await restoreFrom(notABackup);
    await expect(
      page.getByText("Restore failed: the file is not a valid backup"),
    ).toBeVisible();

    await restoreFrom(archive);
    await expect(page.getByText("Library restored")).toBeVisible();
    await page.goto(`${appOrigin}/inbox`);
    await expect(page.getByText("Harbour notes")).toBeVisible();

    await page.emulateMedia({ colorScheme: "dark" });
    await page.evaluate(() => localStorage.setItem("theme", "dark"));
    await page.goto(`${appOrigin}/settings/library`);
    await expect(settings).toContainText(library.data);
    await snapshot("settings-library-dark");
  } finally {
    await library.stop();
  }
});
