import { postForBytes } from './binary';
import { apiClient } from './http/apiClient';

/** The library as a whole; its place and size are shown to its owner only. */
export interface LibraryInfo {
  owner: boolean;
  location?: string;
  size?: number;
}

export function getLibraryInfo() {
  return apiClient.get<LibraryInfo>('/library/info');
}

/** The whole library as one archive (the reply's `data` is the ZIP). */
export function BackupLibrary() {
  return postForBytes('/library/backup', {});
}

/** A backup larger than this cannot go in a request: it is uploaded to storage first. */
export const RESTORE_FORM_LIMIT = 10_485_760;

/**
 * Replaces the library by a backup's content; the service checks the whole archive first. A
 * file of at most 10 MiB goes in the form; a larger one is named by its stored copy's address.
 */
export function RestoreLibrary(source: { file: File } | { url: string }) {
  const form = new FormData();
  if ('url' in source) form.append('url', source.url);
  else form.append('backupFile', source.file, source.file.name);
  return apiClient.post('/library/restore', form);
}

/**
 * The event socket's port of the Vantu service at `origin` (another one than this page talks to),
 * or null when no Vantu service answers there within a few seconds.
 */
export async function readServiceSocketPort(origin: string): Promise<number | null> {
  try {
    const reply = await fetch(`${origin}/c/api/service/info`, {
      signal: AbortSignal.timeout(5000),
    });
    const body = (await reply.json()) as { code?: unknown; data?: { socketPort?: unknown } };
    const port = body.data?.socketPort;
    return body.code === 200 && typeof port === 'number' && port > 0 ? port : null;
  } catch {
    return null;
  }
}
