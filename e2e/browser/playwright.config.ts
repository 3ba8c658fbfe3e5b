import { defineConfig } from '@playwright/test';

export default defineConfig({
  testDir: '.',
  testMatch: '**/*.test.ts',
  globalSetup: './globalSetup.ts',
  // Two shared cores and one service: the cases run one after another.
  workers: 1,
  fullyParallel: false,
  retries: 0,
  forbidOnly: true,
  // Whole flows (an account, a pop-up, a sync) take 15-25 s here when two cores are busy.
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: 'list',
  outputDir: '../artifacts/browser/results',
  use: {
    browserName: 'chromium',
    launchOptions: {
      // The system's Chromium; Playwright never downloads a browser here.
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
      ],
    },
    viewport: { width: 1280, height: 800 },
    colorScheme: 'light',
    // No opening animations: a menu item is clicked where it rests, not where it was mid-zoom.
    // (A context option: Playwright's test options have no field of that name.)
    contextOptions: { reducedMotion: 'reduce' },
    trace: 'retain-on-failure',
  },
});
