import { test, expect } from "./fixtures";
import { addCard, api, signIn } from "./library";

test.describe("duplicate links", () => {
  test.describe.configure({ timeout: 60_000 });

  test('a pair saved twice is found by link and by title, and "Select for me" clears the older', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    snapshot,
  }) => {
    await addCard(serviceOrigin, freshToken, {
      title: "Knots, first save",
      targetURL: "https://example.org/knots",
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Knots, second save",
      targetURL: "https://example.org/knots",
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Sails",
      targetURL: "https://a.example.org/sails",
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Sails",
      targetURL: "https://b.example.org/sails",
    });
    await addCard(serviceOrigin, freshToken, {
      title: "Alone",
      targetURL: "https://example.org/alone",
    });

    await signIn(page, appOrigin, freshToken);
    await page.goto(`${appOrigin}/settings/dup-link-detect`);
    const grid = page.getByRole("list", { name: "重复链接" });
    await expect(grid.getByRole("listitem")).toHaveCount(2);
    await expect(grid).toContainText("Knots, first save");
    await expect(grid).toContainText("Knots, second save");
    await snapshot("duplicates");

    await page.getByRole("tab", { name: "重复标题" }).click();
    await expect(grid.getByRole("listitem")).toHaveCount(2);
    await expect(grid).toContainText("Sails");
    await page.getByRole("tab", { name: "重复链接" }).click();
    await expect(grid).toContainText("Knots, first save");

    await page.getByRole("button", { name: "为我选择" }).click();
    const how = page.getByRole("dialog", { name: "如何选择？" });
    await expect(
      how.getByRole("radio", { name: "仅选择较早的未批注卡片" }),
    ).toBeChecked();
    await how
      .getByRole("button", { name: "确 定" })
      .or(how.getByRole("button", { name: "确定" }))
      .click();
    await expect(page.getByText("已选择 1 项")).toBeVisible();
    await page.getByRole("button", { name: "删除", exact: true }).click();
    const confirm = page.getByRole("dialog", { name: "删除这些卡片" });
    await confirm.getByRole("button", { name: /删\s?除/ }).click();
    await expect(page.getByText("没有重复内容")).toBeVisible();

    const left = await api<{ title: string }[]>(
      serviceOrigin,
      freshToken,
      "/v2/search_engine/my?page=1",
    );
    const titles = left.map((card) => card.title);
    expect(titles).toContain("Knots, second save");
    expect(titles).not.toContain("Knots, first save");
  });
});
