import { queryOptions } from '@tanstack/react-query';
import {
  codeOf,
  ImportBookmark,
  ImportBookmarkResult,
  isSuccess,
  uploadFile,
  UploadFileType,
  getFileUrl,
  unwrapData,
  type ImportProgress,
} from '../../client';
import { queryClient } from '../../model/queryCache';
import { sendsInForm, storedImportName } from './importFile';

/* The running import, kept in the query cache so the page finds it again when it comes back. */

/** How often a running import is asked for its progress. */
export const IMPORT_POLL_MS = 1500;

/** The import this page started last; `announced` once its end was told to the user. */
export interface ImportTask {
  taskId: string;
  announced: boolean;
}

const taskKey = ['importTask'] as const;

/** The task entry lives as long as the page: leaving the settings page must not forget it. */
export const importTaskQuery = () =>
  queryOptions({
    queryKey: taskKey,
    queryFn: () => queryClient.getQueryData<ImportTask | null>(taskKey) ?? null,
    initialData: null,
    staleTime: Infinity,
    gcTime: Infinity,
  });

/** The task's progress, asked every 1.5 s while it runs and the page is open. */
export const importProgressQuery = (taskId: string) =>
  queryOptions({
    queryKey: [...taskKey, taskId],
    queryFn: () => unwrapData(ImportBookmarkResult(taskId)),
    gcTime: Infinity,
    refetchInterval: (query) =>
      query.state.status === 'error' || query.state.data?.over ? false : IMPORT_POLL_MS,
  });

export const markAnnounced = (taskId: string) =>
  queryClient.setQueryData<ImportTask | null>(taskKey, { taskId, announced: true });

/** Links handled so far in percent (imported and skipped over those found). */
export function progressPercent(progress: ImportProgress | undefined): number {
  if (!progress) return 0;
  if (progress.over) return 100;
  const found = progress.found ?? 0;
  if (found <= 0) return 0;
  const done = (progress.imported ?? 0) + (progress.skipped ?? 0);
  return Math.min(99, Math.floor((done * 100) / found));
}

export type ImportStart =
  | { outcome: 'started' }
  | { outcome: 'uploadFailed' }
  | { outcome: 'running' }
  | { outcome: 'refused' };

/**
 * Sends the file (through storage first when it is over 10 MiB) and remembers the task, whose
 * first progress is asked 1.5 s later.
 */
export async function startImport(file: File, found: number): Promise<ImportStart> {
  let source: { file: File } | { url: string } = { file };
  if (!sendsInForm(file.size)) {
    try {
      const stored = await uploadFile({
        file,
        type: UploadFileType.ImportFile,
        name: storedImportName(file.name),
        bucketPrivate: false,
      });
      source = { url: getFileUrl({ key: stored.key }) };
    } catch (error) {
      console.error('import file upload failed', error);
      return { outcome: 'uploadFailed' };
    }
  }
  const reply = await ImportBookmark(source).catch(() => undefined);
  if (!reply || !isSuccess(reply)) {
    return { outcome: codeOf(reply) === -1036 ? 'running' : 'refused' };
  }
  const { taskId, over } = reply.data.data;
  queryClient.setQueryData<ImportProgress>([...taskKey, taskId], {
    over,
    result: over ? 'success' : '',
    found,
    imported: 0,
    skipped: 0,
  });
  queryClient.setQueryData<ImportTask | null>(taskKey, { taskId, announced: false });
  return { outcome: 'started' };
}
