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
import { readImportTask, writeImportTask, type ImportTask } from '../../model/keys';
import { queryClient } from '../../model/queryCache';
import { sendsInForm, storedImportName } from './importFile';

/*
 * The running import, kept in the query cache so the page finds it again when it comes back, and
 * in the window's session store so a reload does too.
 */

/** How often a running import is asked for its progress. */
export const IMPORT_POLL_MS = 1500;

const taskKey = ['importTask'] as const;

/** The task entry lives as long as the page: leaving the settings page must not forget it. */
export const importTaskQuery = () =>
  queryOptions({
    queryKey: taskKey,
    queryFn: () => queryClient.getQueryData<ImportTask | null>(taskKey) ?? readImportTask(),
    initialData: readImportTask,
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

function rememberTask(task: ImportTask): void {
  writeImportTask(task);
  queryClient.setQueryData<ImportTask | null>(taskKey, task);
}

export const markAnnounced = (taskId: string) => rememberTask({ taskId, announced: true });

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
  rememberTask({ taskId, announced: false });
  return { outcome: 'started' };
}
