import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { uploadFile, type UploadRequest } from '../../client';
import { clearToasts, shownToasts } from '../../test/api';
import { saveNewCard } from './addActions';
import { cancelUpload, retryUpload, startUpload, uploads } from './uploadJob';

vi.mock('../../client', async (original) => ({
  ...(await original<typeof import('../../client')>()),
  uploadFile: vi.fn(),
}));
vi.mock('./addActions', () => ({ saveNewCard: vi.fn(() => Promise.resolve(true)) }));

const upload = vi.mocked(uploadFile);
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const pdf = (size: number) => {
  const file = new File(['x'], 'report.pdf', { type: 'application/pdf' });
  Object.defineProperty(file, 'size', { value: size });
  return file;
};

beforeEach(() => {
  upload.mockReset();
  vi.mocked(saveNewCard).mockClear();
});
afterEach(() => {
  cancelUpload();
  clearToasts();
});

describe('saving a file as a card', () => {
  it('refuses a file over 20 MB with a warning and starts nothing', () => {
    startUpload(pdf(25 * 1024 * 1024));
    expect(uploads.getState().job).toBeNull();
    expect(upload).not.toHaveBeenCalled();
    expect(shownToasts()[0]?.[0]).toBe('warning');
  });

  it('uploads with progress, then saves the card of the file type under its name', async () => {
    upload.mockImplementation((request: UploadRequest) => {
      request.onUpdate?.(40);
      expect(uploads.getState().job?.percent).toBe(40);
      return Promise.resolve({ key: 'files/k1' });
    });
    startUpload(pdf(1024));
    await settle();
    expect(saveNewCard).toHaveBeenCalledWith({
      type: 6,
      title: 'report.pdf',
      resourceUrl: 'files/k1',
    });
    expect(uploads.getState().job).toBeNull();
  });

  it('offers Retry after a failure, but not after the third', async () => {
    upload.mockRejectedValue(new Error('offline'));
    startUpload(pdf(1024));
    for (const failures of [1, 2, 3]) {
      await settle();
      expect(uploads.getState().job).toMatchObject({ status: 'failed', failures });
      retryUpload();
    }
    await settle();
    expect(upload).toHaveBeenCalledTimes(3);
    expect(saveNewCard).not.toHaveBeenCalled();
  });

  it('cancel stops a running upload and saves nothing', async () => {
    let signal: AbortSignal | undefined;
    upload.mockImplementation((request: UploadRequest) => {
      signal = request.signal;
      return new Promise((_, reject) =>
        request.signal?.addEventListener('abort', () => reject(new Error('cancelled'))),
      );
    });
    startUpload(pdf(1024));
    cancelUpload();
    await settle();
    expect(signal?.aborted).toBe(true);
    expect(uploads.getState().job).toBeNull();
    expect(saveNewCard).not.toHaveBeenCalled();
  });
});
