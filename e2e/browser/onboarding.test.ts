import { test, expect, tokenOfFreshUser, type Page } from "./fixtures";
import { signIn } from "./library";

const hostCalls = (page: Page) =>
  page.evaluate(() =>
    (
      window as unknown as {
        __VANTU_HOST_TEST__: {
          calls: { op: string; args?: { url?: string } }[];
        };
      }
    ).__VANTU_HOST_TEST__.calls
      .filter((call) => call.op === "open")
      .map((call) => call.args?.url),
  );

test.describe("first run", () => {
  test.describe.configure({ timeout: 90_000 });

  test("a new account is walked through once and collects readable articles", async ({
    page,
    appOrigin,
    serviceOrigin,
    snapshot,
  }) => {
    const token = await tokenOfFreshUser(serviceOrigin, { firstVisit: true });
    await signIn(page, appOrigin, token);

    const welcome = page.getByRole("dialog", { name: "如何保存？" });
    await expect(
      welcome.getByText("使用 Vantu 浏览器扩展和应用，一键保存网页。"),
    ).toBeVisible();
    await snapshot("onboarding-welcome");
    // Inside the app there is no browser to add an extension to: the service's download page.
    await welcome.getByRole("button", { name: "获取扩展及更多" }).click();
    expect(await hostCalls(page)).toEqual([`${serviceOrigin}/download`]);
    await welcome.getByRole("button", { name: "已安装，继续" }).click();

    const articles = page.getByRole("dialog", { name: "开始阅读" });
    await expect(articles.getByRole("listitem")).toHaveCount(10);
    await snapshot("onboarding-articles");
    await articles.getByRole("button", { name: "全部保存到 Vantu" }).click();
    const saved = page.getByRole("dialog", { name: "🎉 全部就绪！" });
    await expect(
      saved.getByText("AI 洞察、解析和快照都已准备好。"),
    ).toBeVisible();
    await expect(saved.getByRole("button", { name: "跳过" })).toHaveCount(0);
    await snapshot("onboarding-saved");
    await saved.getByRole("button", { name: "了解更多 Vantu 功能 👉" }).click();

    const features = page.getByRole("dialog", {
      name: "✨ 试试更多 Vantu 功能",
    });
    for (const topic of ["微信转发收藏", "标注", "AI 洞察与问 AI"]) {
      await expect(features.getByText(topic, { exact: true })).toBeVisible();
    }
    await features.getByText("标注", { exact: true }).click();
    await expect(features.getByRole("img", { name: "标注" })).toHaveAttribute(
      "src",
      "/images/onboarding/mark.png",
    );
    await page.emulateMedia({ colorScheme: "dark" });
    await snapshot("onboarding-features-dark");
    await page.emulateMedia({ colorScheme: "light" });
    await features.getByRole("button", { name: "马上阅读" }).click();
    await expect(page.getByRole("dialog")).toHaveCount(0);

    // The saved articles are in the library, and they read as articles.
    const cards = page
      .getByRole("list", { name: "卡片列表" })
      .getByRole("article");
    await expect(cards).toHaveCount(10);
    await cards.first().click();
    await expect(page).toHaveURL(/\/card\?id=/);
    await expect(
      page.locator("#vantu-reader").getByRole("paragraph").first(),
    ).toBeVisible();

    // Once only: a reload opens the workspace without the dialog.
    const visited = page.waitForResponse(/\/onboarding\/visit/);
    await page.goto(`${appOrigin}/inbox`);
    await visited;
    await expect(cards).toHaveCount(10);
    await expect(page.getByRole("dialog")).toHaveCount(0);
  });

  test("the user guide browses the service's guides and leads to the help site", async ({
    page,
    appOrigin,
    freshToken,
    snapshot,
  }) => {
    await signIn(page, appOrigin, freshToken);
    await page.getByRole("button", { name: "设置" }).hover();
    await page.getByText("使用指南", { exact: true }).click();
    const guide = page.getByRole("dialog", { name: "用户指南" });
    await expect(
      guide.getByRole("heading", { name: "快速上手" }),
    ).toBeVisible();
    await snapshot("user-guide");

    await guide.getByRole("button", { name: /收藏一切/ }).click();
    await expect(
      guide.getByRole("heading", { name: "收藏一切" }),
    ).toBeVisible();
    await expect(guide.getByText("保存链接")).toBeVisible();
    await snapshot("user-guide-entries");
    await guide.getByRole("button", { name: "返回" }).click();
    await expect(guide.getByRole("heading", { name: "阅读" })).toBeVisible();

    await guide.getByRole("button", { name: "帮助与支持" }).click();
    expect(await hostCalls(page)).toEqual(["https://cn.vantu.example/help"]);
    await guide.getByRole("button", { name: "关闭" }).click();
    await expect(guide).toHaveCount(0);
  });
});
