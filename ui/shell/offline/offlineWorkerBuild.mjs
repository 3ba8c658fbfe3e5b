// Builds the offline worker after the interface: a self-contained script at /service-worker.js
// that precaches every file of the build with a revision taken from its content.
import { createHash } from 'node:crypto';
import { readdir, readFile } from 'node:fs/promises';
import { join, relative, resolve, sep } from 'node:path';
import { build } from 'vite';

const WORKER_FILE = 'service-worker.js';

async function filesUnder(folder) {
  const entries = await readdir(folder, { withFileTypes: true, recursive: true });
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath, entry.name));
}

/** The precache list: every built file but the worker itself, with its content's digest. */
export async function precacheManifest(outDir) {
  const files = await filesUnder(outDir);
  const manifest = [];
  for (const file of files.sort()) {
    const url = '/' + relative(outDir, file).split(sep).join('/');
    if (url === `/${WORKER_FILE}`) continue;
    const revision = createHash('sha256')
      .update(await readFile(file))
      .digest('hex')
      .slice(0, 16);
    manifest.push({ url, revision });
  }
  return manifest;
}

/** @param {string} entry the worker's source file */
export function offlineWorker(entry) {
  let outDir = '';
  return {
    name: 'vantu-offline-worker',
    apply: 'build',
    configResolved(config) {
      outDir = resolve(config.root, config.build.outDir);
    },
    async closeBundle() {
      const manifest = await precacheManifest(outDir);
      await build({
        configFile: false,
        logLevel: 'warn',
        publicDir: false,
        define: {
          'self.__WB_MANIFEST': JSON.stringify(manifest),
          'process.env.NODE_ENV': JSON.stringify('production'),
        },
        build: {
          outDir,
          emptyOutDir: false,
          target: 'es2022',
          lib: {
            entry,
            formats: ['iife'],
            name: 'vantuOfflineWorker',
            fileName: () => WORKER_FILE,
          },
        },
      });
    },
  };
}
