import { join } from "node:path";
import { test, expect, tokenOfFreshUser, type Page } from "./fixtures";
import { addCard, api, signIn } from "./library";

const ARTICLE =
  "<article><p>Rivers carry the hills to the sea.</p><p>Deltas grow where rivers slow down.</p></article>";

/** A card of the sharer's with its first paragraph marked and noted; gives card and mark ids. */
async function markedCard(serviceOrigin: string, token: string, title: string) {
  const card = await addCard(serviceOrigin, token, {
    title,
    targetURL: `https://rivers.example.org/${encodeURIComponent(title)}`,
    content: ARTICLE,
  });
  const text = "Rivers carry the hills to the sea.";
  const saved = await api<{ mark: { markId: string } }>(
    serviceOrigin,
    token,
    "/articleMark/new",
    {
      cardId: card,
      startParentIndex: "0",
      startParentTagName: "P",
      startTextOffset: "0",
      endParentIndex: "0",
      endParentTagName: "P",
      endTextOffset: String(text.length),
      text,
      noteText: "the sharer's note",
      seq: "0",
      links: "[]",
      colorType: "2",
      type: "0",
    },
  );
  return { card, mark: saved.mark.markId };
}

const sheet = (page: Page) => page.getByRole("dialog", { name: "分享阅读" });
const shareAddress = /^http:\/\/[^/]+\/shared\/([A-Za-z0-9_-]{24,})$/;

/** Opens the share sheet of a card from the reader's toolbar; gives the issued address. */
async function shareFromReader(page: Page, appOrigin: string, card: string) {
  await page.goto(`${appOrigin}/card?id=${encodeURIComponent(card)}`);
  await page.locator("#vantu-reader").getByRole("button", { name: "更多" }).hover();
  await page.getByRole("menuitem", { name: "分享阅读" }).click();
  const address = sheet(page).getByText(shareAddress);
  await expect(address).toBeVisible();
  return (await address.textContent())!.trim();
}

/** Saves a picture of a page other than the test's own under e2e/artifacts/browser/. */
async function picture(page: Page, name: string) {
  const path = join(test.info().project.testDir, "..", "artifacts", "browser", `${name}.png`);
  await page.screenshot({ path });
}

const switchOf = (page: Page, name: string) => sheet(page).getByRole("switch", { name });

test.describe("sharing", () => {
  test.describe.configure({ timeout: 120_000 });

  test("a card shared with its marks is read without the app, collected with it, and cancelled", async ({
    page,
    browser,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    const { card } = await markedCard(serviceOrigin, freshToken, "Rivers and deltas");
    await signIn(page, appOrigin, freshToken);
    const address = await shareFromReader(page, appOrigin, card);
    const name = shareAddress.exec(address)![1];
    await expect(switchOf(page, "允许访问")).toBeChecked();
    await expect(switchOf(page, "显示笔记")).toHaveCount(0);
    await switchOf(page, "显示高亮").click();
    await expect(switchOf(page, "显示高亮")).toBeChecked();
    await expect(switchOf(page, "显示笔记")).toBeEnabled();
    await switchOf(page, "显示笔记").click();
    await expect(switchOf(page, "显示笔记")).toBeChecked();
    await snapshot("share-sheet");

    // A friend without the app opens the public address in any browser.
    const stranger = await browser.newPage();
    const reply = await stranger.goto(address);
    expect(reply?.status()).toBe(200);
    expect(reply?.headers()["referrer-policy"]).toBe("no-referrer");
    expect(reply?.headers()["content-security-policy"]).toContain("default-src 'none'");
    await expect(stranger.getByRole("heading", { name: "Rivers and deltas" })).toBeVisible();
    await expect(stranger.locator("mark")).toHaveText("Rivers carry the hills to the sea.");
    await expect(stranger.getByText("the sharer's note")).toBeVisible();
    await expect(stranger.getByText("Deltas grow where rivers slow down.")).toBeVisible();
    await expect(stranger.getByRole("link", { name: "Open in Vantu" })).toHaveAttribute(
      "href",
      `vantu://unishare?name=${name}`,
    );
    await picture(stranger, "share-public-page");

    // A friend with the app previews the share and reads it in Vantu.
    const friendToken = await tokenOfFreshUser(serviceOrigin);
    const friendContext = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const friend = await friendContext.newPage();
    await friend.addInitScript(
      (origins) => {
        window.__VANTU_RUNTIME__ = origins;
      },
      { serviceOrigin, socketOrigin: process.env.VANTU_E2E_SOCKET_ORIGIN },
    );
    await friend.addInitScript({ path: new URL("./hostStandIn.js", import.meta.url).pathname });
    await signIn(friend, appOrigin, friendToken);
    await friend.goto(`${appOrigin}/unishare/${name}`);
    await expect(friend.getByRole("heading", { name: /正在与你分享/ })).toBeVisible();
    await expect(friend.getByText(/添加了 1 条高亮/)).toBeVisible();
    await expect(friend.getByText(/和 1 条笔记/)).toBeVisible();
    await picture(friend, "share-preview");
    await friend.getByRole("button", { name: "在 Vantu 中阅读" }).click();
    await expect(friend).toHaveURL(/\/card\?id=/);
    const copyId = new URL(friend.url()).searchParams.get("id");
    expect(copyId).not.toBe(card);
    const reader = friend.locator("#vantu-reader");
    await expect(reader.getByText("Deltas grow where rivers slow down.")).toBeVisible();
    await expect(reader.locator('span[data-mark-id][data-mark-color-type="2"]')).toHaveText(
      "Rivers carry the hills to the sea.",
    );

    // The older shared page shows the sharer's marks as the sharer's.
    await friend.goto(`${appOrigin}/share/${name}`);
    const sharersMarks = friend.getByRole("complementary", { name: /的标注$/ });
    await expect(sharersMarks.getByText("Rivers carry the hills to the sea.")).toBeVisible();
    await expect(sharersMarks.getByText("the sharer's note")).toBeVisible();
    const drawn = friend.locator(".reader-page span[data-mark-id]");
    await expect(drawn).toHaveText("Rivers carry the hills to the sea.");
    await expect(drawn).toHaveCSS("background-color", "rgb(161, 235, 125)");

    // The sharer cancels; every address of the share now says so.
    await switchOf(page, "允许访问").click();
    await expect(switchOf(page, "允许访问")).not.toBeChecked();
    await expect(sheet(page).getByRole("button", { name: /复\s?制/ })).toBeDisabled();
    await friend.goto(`${appOrigin}/unishare/${name}`);
    await expect(friend.getByText("内容分享已取消")).toBeVisible();
    await expect(friend).toHaveTitle("分享已取消");
    const gone = await stranger.goto(address);
    expect(gone?.status()).toBe(404);
    await expect(stranger.getByText("Content sharing canceled")).toBeVisible();
    await friendContext.close();
  });

  test("a mark shared alone shows only that mark", async ({
    page,
    browser,
    appOrigin,
    serviceOrigin,
    freshToken,
  }) => {
    const { card } = await markedCard(serviceOrigin, freshToken, "One marked line");
    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/card?id=${encodeURIComponent(card)}`);
    const reader = page.locator("#vantu-reader");
    await reader.locator("span[data-mark-id]").first().click();
    await page.getByRole("toolbar", { name: "高亮" }).getByRole("button", { name: "分享阅读" }).click();
    const address = sheet(page).getByText(shareAddress);
    await expect(address).toBeVisible();
    await expect(sheet(page).getByText("Rivers carry the hills to the sea.")).toBeVisible();
    await expect(switchOf(page, "显示高亮")).toHaveCount(0);
    await expect(switchOf(page, "显示笔记")).toBeVisible();
    const publicAddress = (await address.textContent())!.trim();
    const name = shareAddress.exec(publicAddress)![1];

    await page.goto(`${appOrigin}/unishare/${name}`);
    await expect(page.getByText("Rivers carry the hills to the sea.")).toBeVisible();
    await expect(page.getByText("One marked line")).toBeVisible();
    await expect(page.getByText("the sharer's note")).toHaveCount(0);

    const stranger = await browser.newPage();
    await stranger.goto(publicAddress);
    await expect(stranger.locator("mark")).toHaveText("Rivers carry the hills to the sea.");
    await expect(stranger.getByText("Deltas grow where rivers slow down.")).toHaveCount(0);
  });
});
