import { postForBytes } from './binary';
import { joined } from './fields';
import { apiClient } from './http/apiClient';

/** Files up to this size travel in the import form; larger ones go to storage first. */
export const IMPORT_FILE_LIMIT = 10_485_760;

/** Whether an import may start now. */
export function ImportBookmarkReady() {
  return apiClient.get<boolean>('/import/ready');
}

/**
 * Starts a bookmark-file import: a file of at most 10 MiB goes in the form itself; a larger one
 * must be uploaded to storage first and is named by its address.
 */
export function ImportBookmark(source: { file: File } | { url: string }) {
  const form = new FormData();
  if ('url' in source) {
    form.append('url', source.url);
  } else {
    if (source.file.size > IMPORT_FILE_LIMIT) {
      return Promise.reject(
        new RangeError('An import file over 10 MiB must be uploaded to storage first'),
      );
    }
    form.append('uploadFile', source.file, source.file.name);
  }
  return apiClient.post<{ over: boolean; taskId: string }>('/v2/bookmark/import', form);
}

/**
 * Progress of an import task: links found in the file, imported and skipped so far; `result`
 * "success" ends it well, anything else says what went wrong.
 */
export interface ImportProgress {
  over: boolean;
  result: string;
  found?: number;
  imported?: number;
  skipped?: number;
}

/** Progress of an import task. */
export function ImportBookmarkResult(taskId: string) {
  return apiClient.get<ImportProgress>('/importTask/progress', { params: { taskId } });
}

/** The whole library as export text. */
export function ExportBookmark() {
  return apiClient.post<string>('/v2/bookmark/export');
}

/** Sends the library export by e-mail (-9003: the daily limit is used). */
export function ExportBookmarkWithEmail(email: string) {
  return apiClient.post('/v3/bookmark/export', { email });
}

/** Exports used today. */
export function getDailyExportCount() {
  return apiClient.get<number>('/bookmark/export/today/count');
}

/** The content of cards as text, Markdown or HTML (for the clipboard). */
export function ExportBookmarkContentText(request: {
  engineIds: readonly string[];
  type: 'text' | 'md' | 'html';
  snap: boolean;
}) {
  return apiClient.post<string>('/search_engines/export/text', {
    engineIds: joined(request.engineIds),
    type: request.type,
    snap: request.snap,
  });
}

/**
 * The content of cards as a file. The reply's `data` is the file's bytes; bytes that hold a
 * JSON envelope mean the export failed.
 */
export function ExportBookmarkContentFile(request: {
  engineIds: readonly string[];
  type: 'text' | 'md' | 'pdf' | 'html';
  snap: boolean;
  compressed: boolean;
}) {
  return postForBytes('/search_engines/export', {
    engineIds: joined(request.engineIds),
    type: request.type,
    snap: request.snap,
    compressed: request.compressed,
  });
}
