import { test, expect } from './fixtures';
import { serveAssets } from './staticServer';

// The page registers its offline worker only on the interface's own origins; for a browser that
// is the development server's address.
const DEVELOPMENT_PORT = 3000;

test('the offline worker keeps the interface opening when its server is gone', async ({
  page,
  freshToken,
  snapshot,
}) => {
  const { server, origin } = await serveAssets(process.env.VANTU_ASSETS!, DEVELOPMENT_PORT);
  try {
    await page.goto(`${origin}/?token=${encodeURIComponent(freshToken)}`);
    await expect(page).toHaveURL(`${origin}/inbox`);
    await expect
      .poll(() => page.evaluate(() => navigator.serviceWorker.controller?.scriptURL))
      .toBe(`${origin}/service-worker.js`);
  } finally {
    const closed = new Promise((resolve) => server.close(resolve));
    server.closeAllConnections();
    await closed;
  }
  // A client route, a file of the build and an unknown file, all without the server.
  await page.goto(`${origin}/tag`);
  await expect(page.locator('.nav-bar')).toBeVisible();
  await expect(page).toHaveTitle(/Vantu/);
  expect((await page.request.get(`${origin}/loader.svg`).catch(() => null))?.ok() ?? false).toBe(
    false,
  );
  const cached = await page.evaluate(async () => (await fetch('/loader.svg')).status);
  expect(cached).toBe(200);
  const missing = await page.evaluate(() =>
    fetch('/nothing-here.js').then(
      (reply) => reply.status,
      () => 'failed',
    ),
  );
  expect(missing).toBe('failed');
  await snapshot('6-offline');
});
