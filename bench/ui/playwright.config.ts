import base from '../../e2e/browser/playwright.config';

// The browser suite's Chromium, service and static server; only the benchmark file runs.
export default {
  ...base,
  testDir: '.',
  testMatch: '**/*.bench.ts',
  globalSetup: '../../e2e/browser/globalSetup.ts',
  outputDir: '../../e2e/artifacts/bench-ui',
  timeout: 600_000,
  use: { ...base.use, trace: 'off' },
};
