import { test, expect, type Page } from './fixtures';

const signInOf = (origin: string, back: string) =>
  `${origin}/signin?redirect_url=${encodeURIComponent(back)}`;

/** Waits for the sign-in screen, coming back to `back` afterwards. */
async function expectSignIn(page: Page, origin: string, back: string): Promise<void> {
  await expect(page).toHaveURL(signInOf(origin, back));
  await expect(page.locator('#root')).toContainText('登录');
}

/** Opens the interface with a handed-over token and waits for the workspace. */
async function openSignedIn(page: Page, appOrigin: string, token: string): Promise<void> {
  await page.goto(`${appOrigin}/?token=${encodeURIComponent(token)}`);
  await expect(page).toHaveURL(`${appOrigin}/inbox`);
  await expect(page.locator('.nav-bar')).toBeVisible();
}

/** Hovers the gear in the navigation bar so its menu opens. */
async function openSettingsMenu(page: Page) {
  await page.getByRole('button', { name: '设置', exact: true }).hover();
  const menu = page.locator('.ant-dropdown:not(.ant-dropdown-hidden)').first();
  await expect(menu).toBeVisible();
  return menu;
}

test.describe('session gate', () => {
  test('a visitor without a session is sent from "/" to sign-in and back', async ({
    page,
    appOrigin,
    snapshot,
  }) => {
    await page.goto(`${appOrigin}/`);
    await expectSignIn(page, appOrigin, `${appOrigin}/`);
    await snapshot('1-signed-out');
  });

  test('a handed-over token opens the workspace on the inbox', async ({
    page,
    appOrigin,
    freshToken,
    snapshot,
  }) => {
    await openSignedIn(page, appOrigin, freshToken);
    await expect(page.locator('.nav-bar__item')).toHaveCount(4);
    await expect(page.locator('.side-menu')).toBeVisible();
    await expect(page.locator('.workspace-header')).toBeVisible();
    // The token leaves the address but stays for later starts.
    expect(await page.evaluate(() => localStorage.getItem('token'))).toBe(freshToken);
    await snapshot('2-signed-in-inbox');
  });
});

test.describe('settings menu', () => {
  test('the appearance entries switch the palette', async ({
    page,
    appOrigin,
    freshToken,
    snapshot,
  }) => {
    await openSignedIn(page, appOrigin, freshToken);
    const root = page.locator('html');
    const palette = () =>
      page.evaluate(() => {
        const style = getComputedStyle(document.documentElement);
        return {
          aura: style.getPropertyValue('--color-aura').trim(),
          navBar: getComputedStyle(document.querySelector('.nav-bar')!).backgroundColor,
        };
      });
    await expect(root).not.toHaveClass(/\bdark\b/);
    const light = await palette();

    // "Automatic" follows the system, so it is tried with the system in dark mode.
    const cases = [
      { entry: '深色模式', system: 'light', dark: true },
      { entry: '浅色模式', system: 'light', dark: false },
      { entry: '自动', system: 'dark', dark: true },
      { entry: '自动', system: 'light', dark: false },
    ] as const;
    for (const { entry, system, dark } of cases) {
      await test.step(`${entry} with the system ${system}`, async () => {
        await page.emulateMedia({ colorScheme: system });
        const menu = await openSettingsMenu(page);
        await menu.getByText('外观', { exact: true }).hover();
        await page
          .locator('.ant-dropdown-menu-submenu-popup:not(.ant-dropdown-menu-submenu-hidden)')
          .getByText(entry, { exact: true })
          .click();
        if (dark) {
          await expect(root).toHaveClass(/\bdark\b/);
          await expect.poll(palette).not.toEqual(light);
          if (entry === '深色模式') await snapshot('3-dark-theme');
        } else {
          await expect(root).not.toHaveClass(/\bdark\b/);
          await expect.poll(palette).toEqual(light);
        }
        await page.mouse.move(900, 400);
      });
    }
  });

  test('signing out asks first, then ends the session and returns to sign-in', async ({
    page,
    appOrigin,
    serviceOrigin,
    freshToken,
    request,
    snapshot,
  }) => {
    await openSignedIn(page, appOrigin, freshToken);
    const dialog = page.getByRole('dialog');
    const ask = async () => {
      const menu = await openSettingsMenu(page);
      await menu.getByText('退出登录', { exact: true }).click();
      await expect(dialog).toBeVisible();
      await expect(dialog).toContainText('确定要退出账号吗');
    };

    await ask();
    await dialog
      .getByRole('button', { name: '取 消' })
      .or(dialog.getByRole('button', { name: '取消' }))
      .click();
    await expect(dialog).toBeHidden();
    await expect(page).toHaveURL(`${appOrigin}/inbox`);

    await ask();
    await snapshot('4-sign-out-confirm');
    await dialog
      .getByRole('button', { name: '退出' })
      .or(dialog.getByRole('button', { name: '退 出' }))
      .click();
    await expectSignIn(page, appOrigin, `${appOrigin}/`);
    expect(await page.evaluate(() => localStorage.getItem('token'))).toBeNull();
    // The service forgot the session too: the old token no longer reads the account.
    const reply = await request.get(`${serviceOrigin}/c/api/userInfo`, {
      headers: { Authorization: freshToken },
    });
    expect((await reply.json()).code).not.toBe(200);
    await snapshot('4-signed-out');
  });
});

test.describe('session-ending replies', () => {
  test('three at once give one toast and one trip to sign-in', async ({
    page,
    appOrigin,
    freshToken,
    snapshot,
  }) => {
    // Toasts of every document the page shows, even one left at once for sign-in.
    const toasts: string[] = [];
    await page.exposeFunction('__recordToast', (text: string) => toasts.push(text));
    await page.addInitScript(() => {
      new MutationObserver((changes) => {
        for (const change of changes) {
          for (const node of change.addedNodes) {
            if (node instanceof HTMLElement && node.matches('.toast')) {
              void (window as unknown as { __recordToast: (text: string) => void }).__recordToast(
                node.textContent ?? '',
              );
            }
          }
        }
      }).observe(document, { childList: true, subtree: true });
    });

    // The change poll asks every 15 s; its checks are held until three are in flight, then
    // all answered with an expired session.
    await page.clock.install();
    const held: { resolve: () => void }[] = [];
    let allHeld!: () => void;
    const threeHeld = new Promise<void>((resolve) => (allHeld = resolve));
    await page.route('**/c/api/bookmark/syncReady', async (route) => {
      const response = await route.fetch();
      await new Promise<void>((resolve) => {
        held.push({ resolve });
        if (held.length === 3) allHeld();
      });
      await route.fulfill({
        response,
        json: { code: -1005, message: 'session expired', data: null },
      });
    });

    await openSignedIn(page, appOrigin, freshToken);
    await expect.poll(() => held.length).toBe(1);
    await page.clock.fastForward(15_000);
    await expect.poll(() => held.length).toBe(2);
    await page.clock.fastForward(15_000);
    await threeHeld;

    // Every navigation the page starts, even one a later navigation cancels.
    const navigations: string[] = [];
    page.on('request', (request) => {
      if (request.isNavigationRequest() && request.frame() === page.mainFrame()) {
        navigations.push(request.url());
      }
    });
    for (const { resolve } of held) resolve();

    await expectSignIn(page, appOrigin, `${appOrigin}/inbox`);
    // Time for a second navigation or toast to show up, were there one.
    await page.waitForTimeout(1_500);
    expect(navigations).toEqual([signInOf(appOrigin, `${appOrigin}/inbox`)]);
    expect(toasts).toEqual([expect.stringContaining('登录信息已过期')]);
    expect(await page.evaluate(() => localStorage.getItem('token'))).toBeNull();
    await snapshot('5-session-ended');
  });
});
