import { create } from 'zustand';
import { UploadFileType, uploadFile } from '../../client';
import { tn } from '../../presentation/i18n/translate';
import { showToast } from '../../presentation/toast/toast';
import { saveNewCard } from './addActions';
import { uploadAccepted, uploadTypeOf } from './addRules';

/** After this many failed attempts the upload is not offered again. */
export const UPLOAD_ATTEMPTS = 3;

export interface UploadJob {
  file: File;
  /** 0 to 100. */
  percent: number;
  status: 'uploading' | 'failed';
  failures: number;
}

/** The one upload in progress, shown by the upload dialog. */
export const uploads = create<{ job: UploadJob | null }>()(() => ({ job: null }));

let controller: AbortController | null = null;

const patch = (fields: Partial<UploadJob>) =>
  uploads.setState(({ job }) => ({ job: job && { ...job, ...fields } }));

async function run(file: File): Promise<void> {
  const running = new AbortController();
  controller = running;
  patch({ status: 'uploading', percent: 0 });
  try {
    const { key } = await uploadFile({
      file,
      type: UploadFileType.BookmarkFile,
      name: file.name,
      signal: running.signal,
      onUpdate: (percent) => {
        if (!running.signal.aborted) patch({ percent });
      },
    });
    if (running.signal.aborted) return;
    await saveNewCard({ type: uploadTypeOf(file.type), title: file.name, resourceUrl: key });
    uploads.setState({ job: null });
  } catch {
    // A cancelled upload has already closed its dialog.
    if (running.signal.aborted) return;
    patch({ status: 'failed', failures: (uploads.getState().job?.failures ?? 0) + 1 });
  } finally {
    if (controller === running) controller = null;
  }
}

/** Saves a chosen, dropped or pasted file as a card; a file over the size rule is refused. */
export function startUpload(file: File): void {
  if (!uploadAccepted(file)) {
    showToast('warning', tn('card', 'wjcg20MB文件超过20MB'), { duration: 1 });
    return;
  }
  // A new file replaces an upload still running.
  controller?.abort();
  uploads.setState({ job: { file, percent: 0, status: 'uploading', failures: 0 } });
  void run(file);
}

/** Tries a failed upload again. */
export function retryUpload(): void {
  const job = uploads.getState().job;
  if (job && job.status === 'failed' && job.failures < UPLOAD_ATTEMPTS) void run(job.file);
}

/** Stops a running upload and closes its dialog. */
export function cancelUpload(): void {
  controller?.abort();
  controller = null;
  uploads.setState({ job: null });
}
