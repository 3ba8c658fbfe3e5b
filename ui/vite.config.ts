import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import settings from '../config/settings.json';
import { offlineWorker } from './shell/offline/offlineWorkerBuild.mjs';
import { THEME_START_SCRIPT } from './presentation/theme/startScript';

// Analytics ids look like "G-" + ten letters and digits; anything else is refused rather than
// pasted into the start page.
const MEASUREMENT_ID = /^G-[A-Z0-9]{10}$/;

/** Adds the analytics tag to the start page only when the deployment settings name an id. */
function analyticsTag(measurementId: string): Plugin {
  return {
    name: 'vantu-analytics-tag',
    transformIndexHtml() {
      if (!measurementId) return [];
      if (!MEASUREMENT_ID.test(measurementId)) {
        throw new Error(`analytics.measurementId "${measurementId}" is not a G- id`);
      }
      return [
        {
          tag: 'script',
          attrs: {
            async: true,
            src: `https://www.googletagmanager.com/gtag/js?id=${measurementId}`,
          },
          injectTo: 'head',
        },
        {
          tag: 'script',
          children:
            'window.dataLayer=window.dataLayer||[];function gtag(){dataLayer.push(arguments)}' +
            `gtag('js',new Date());gtag('config','${measurementId}',{page_title:document.title,` +
            'page_location:location.href,page_path:location.pathname});',
          injectTo: 'head',
        },
      ];
    },
  };
}

/** Inlines the theme script as the body's first script, so it runs before paint. */
function themeStartScript(): Plugin {
  return {
    name: 'vantu-theme-start-script',
    transformIndexHtml() {
      return [{ tag: 'script', children: THEME_START_SCRIPT, injectTo: 'body-prepend' }];
    },
  };
}

export default defineConfig({
  plugins: [
    react(),
    themeStartScript(),
    analyticsTag(settings.analytics.measurementId),
    offlineWorker('shell/offline/serviceWorker.ts'),
  ],
  base: '/',
  build: {
    outDir: '../assets',
    emptyOutDir: true,
    sourcemap: false,
    target: 'es2022',
  },
  server: {
    host: new URL(settings.host.devServer).hostname,
    port: Number(new URL(settings.host.devServer).port),
    strictPort: true,
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    // The contract suite needs a running service; it has its own config and script.
    exclude: ['node_modules/**', 'contract/**'],
    setupFiles: ['./test/setup.ts'],
    restoreMocks: true,
    unstubGlobals: true,
  },
});
