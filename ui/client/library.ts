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

/** Replaces the library by a backup's content; the service checks the whole archive first. */
export function RestoreLibrary(file: File) {
  const form = new FormData();
  form.append('backupFile', file, file.name);
  return apiClient.post('/library/restore', form);
}

/**
 * The event socket's port of the Vantu service at `origin` (another one than this page talks to),
 * or null when no Vantu service answers there within a few seconds.
 */
export async function readServiceSocketPort(origin: string): Promise<number | null> {
  try {
    const reply = await fetch(`${origin}/c/api/service/info`, { signal: AbortSignal.timeout(5000) });
    const body = (await reply.json()) as { code?: unknown; data?: { socketPort?: unknown } };
    const port = body.data?.socketPort;
    return body.code === 200 && typeof port === 'number' && port > 0 ? port : null;
  } catch {
    return null;
  }
}
