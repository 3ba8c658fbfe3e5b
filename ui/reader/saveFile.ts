import { downloadBlob } from '../client';

/** Saves data under a file name through the page's download. */
export function saveBlob(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

/** Downloads an address and saves it under `fileName`; false when it failed. */
export async function downloadAs(url: string, fileName: string): Promise<boolean> {
  try {
    saveBlob(await downloadBlob(url), fileName);
    return true;
  } catch (error) {
    console.error('download failed', error);
    return false;
  }
}
