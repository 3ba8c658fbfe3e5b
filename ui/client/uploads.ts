import { upload as qiniuUpload } from 'qiniu-js';
import { environment, type Environment } from './environment';
import { apiClient } from './http/apiClient';
import { unwrapData } from './http/envelope';
import { TransportError } from './http/errors';

/** What a file is uploaded for, sent as `type` when asking for an upload address. */
export const UploadFileType = {
  BookmarkFile: 0,
  CoverImage: 1,
  Snapshot: 2,
  ImportFile: 3,
} as const;
export type UploadFileType = (typeof UploadFileType)[keyof typeof UploadFileType];

/** A Qiniu upload token with the storage key it allows (China-region builds). */
export function getQiniuToken(fileName: string, type: UploadFileType, bucketPrivate = true) {
  return apiClient.get<{ token: string; key: string }>('/qiniu/token', {
    params: { bucketPrivate, fileName, type },
  });
}

/** A presigned S3 PUT address with its key and content type (global builds). */
export function getS3UploadAddress(fileName: string, type: UploadFileType) {
  return apiClient.get<{ key: string; presignedUrl: string; contentType: string }>(
    '/s3/generatePresignedUrl',
    { params: { fileName, type } },
  );
}

/**
 * A query ("expires=…&signature=…") that opens one of the user's private files for a few minutes
 * without a session: frames inside the desktop app carry none to the service.
 */
export function getFileReadAddress(key: string) {
  return apiClient.get<{ query: string; expires: number }>('/file/readAddress', {
    params: { key },
  });
}

/** The storage key of a web image, when the service can take it over as a cover. */
export function getRemoteImageKey(url: string) {
  // The service decodes this parameter once more than the query encoding does.
  return apiClient.get<{ key?: string }>('/search_engine/qiniu/key', {
    params: { url: encodeURIComponent(url) },
  });
}

export interface UploadRequest {
  file: File | Blob;
  type: UploadFileType;
  /** The file's name in storage; the file's own name when left out. */
  name?: string;
  /** Progress in percent (0 to 100), in both storage flavours. */
  onUpdate?: (percent: number) => void;
  /** Qiniu only: false stores the file in the public bucket. */
  bucketPrivate?: boolean;
  /** Aborting cancels the upload; the promise then rejects so that `isCancelled` is true. */
  signal?: AbortSignal;
}

/** The stored file: its `key`, plus whatever else the storage service answered. */
export interface UploadResult {
  key: string;
  [field: string]: unknown;
}

const cancelled = () => new TransportError('cancelled', 0, '', true);

function nameOf(request: UploadRequest): string {
  return request.name ?? (request.file instanceof File ? request.file.name : '');
}

/**
 * Uploads a file to the build's object storage: Qiniu's upload protocol (through the vendor's
 * SDK, pointed at our upload host) in China-region builds, a presigned S3 PUT in global builds.
 * Rejects when asking for the address or the upload fails.
 */
export function uploadFile(
  request: UploadRequest,
  env: Environment = environment,
): Promise<UploadResult> {
  if (request.signal?.aborted) return Promise.reject(cancelled());
  return env.region === 'global' ? uploadToS3(request) : uploadToQiniu(request, env);
}

async function uploadToQiniu(request: UploadRequest, env: Environment): Promise<UploadResult> {
  const name = nameOf(request);
  const { token, key } = await unwrapData(
    getQiniuToken(name, request.type, request.bucketPrivate ?? true),
  );
  const file =
    request.file instanceof File ? request.file : new File([request.file], name, request.file);
  const host = new URL(env.uploadHost);
  return new Promise<UploadResult>((resolve, reject) => {
    if (request.signal?.aborted) return reject(cancelled());
    const subscription = qiniuUpload(
      file,
      key,
      token,
      { fname: name },
      {
        uphost: [host.host],
        upprotocol: host.protocol === 'http:' ? 'http' : 'https',
        // Nothing about the user's uploads goes to the vendor's log service.
        disableStatisticsReport: true,
        // A failed upload is offered again by the caller; the SDK does not repeat it by itself.
        retryCount: 0,
      },
    ).subscribe({
      next: (progress) => request.onUpdate?.(progress.total.percent),
      // The SDK's errors are not Error instances; callers get the same kind as from S3.
      error: (error: { message?: string; code?: number }) =>
        reject(new TransportError(error.message ?? 'Upload failed', error.code ?? 0)),
      complete: (result: Record<string, unknown> | undefined) => resolve({ ...result, key }),
    });
    request.signal?.addEventListener(
      'abort',
      () => {
        subscription.unsubscribe();
        reject(cancelled());
      },
      { once: true },
    );
  });
}

async function uploadToS3(request: UploadRequest): Promise<UploadResult> {
  const { key, presignedUrl, contentType } = await unwrapData(
    getS3UploadAddress(nameOf(request), request.type),
  );
  await put(presignedUrl, request, contentType);
  return { key };
}

// XMLHttpRequest, not fetch: only it reports upload progress. The presigned address is the
// authorisation, so no token goes to the storage host.
function put(url: string, request: UploadRequest, contentType: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open('PUT', url);
    xhr.setRequestHeader('Content-Type', contentType);
    xhr.upload.onprogress = (event) => {
      if (event.lengthComputable) request.onUpdate?.((event.loaded / event.total) * 100);
    };
    xhr.onload = () =>
      xhr.status >= 200 && xhr.status < 300
        ? resolve()
        : reject(new TransportError(`Upload failed with status ${xhr.status}`, xhr.status));
    xhr.onerror = () => reject(new TransportError('Upload failed'));
    xhr.onabort = () => reject(cancelled());
    request.signal?.addEventListener('abort', () => xhr.abort(), { once: true });
    if (request.signal?.aborted) return xhr.abort();
    xhr.send(request.file);
  });
}
