import type { Plugin } from 'vite';

export function precacheManifest(outDir: string): Promise<{ url: string; revision: string }[]>;
export function offlineWorker(entry: string): Plugin;
