import { defineConfig } from 'vitest/config';

// The endpoint modules against a real vantu-service (contract/service.mjs starts it). Suites run
// one after another: they share that one service, and the machine's cores.
export default defineConfig({
  // The code-table check reads the service's envelope header.
  server: { fs: { allow: ['..'] } },
  test: {
    environment: 'jsdom',
    include: ['contract/**/*.test.ts'],
    globalSetup: ['./contract/service.mjs'],
    setupFiles: ['./contract/setup.ts'],
    fileParallelism: false,
  },
});
