import {
  compressImage,
  getRemoteImageKey,
  isSuccess,
  UploadFileType,
  uploadFile,
} from '../../client';

/** A cover image: stored (`key`), a web address (`src`), or a local file not yet uploaded. */
export interface CoverChoice {
  src: string;
  key?: string;
  file?: File;
}

/** A web image the service could not take over, drawn into a JPEG here. */
function imageAsJpeg(src: string): Promise<Blob> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.crossOrigin = 'anonymous';
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext('2d');
      if (!context) return reject(new Error('No canvas'));
      context.drawImage(image, 0, 0);
      // A cross-origin image without CORS taints the canvas and this throws.
      try {
        canvas.toBlob(
          (blob) => (blob ? resolve(blob) : reject(new Error('No image'))),
          'image/jpeg',
          0.95,
        );
      } catch (error) {
        reject(error as Error);
      }
    };
    image.onerror = () => reject(new Error('The image could not be loaded'));
    image.src = src;
  });
}

const uploadCover = async (
  file: Blob,
  name: string,
  onProgress: (percent: number) => void,
  signal: AbortSignal,
) =>
  (
    await uploadFile({
      file,
      type: UploadFileType.CoverImage,
      name,
      bucketPrivate: false,
      onUpdate: onProgress,
      signal,
    })
  ).key;

/**
 * The stored key of a chosen cover: kept when it has one, else the local file compressed and
 * uploaded, or the web image taken over by the service or uploaded from here. Rejects when the
 * upload fails or the image cannot be read.
 */
export async function storeCover(
  choice: CoverChoice,
  onProgress: (percent: number) => void,
  signal: AbortSignal,
): Promise<{ key: string; src: string }> {
  if (choice.key) return { key: choice.key, src: choice.src };
  if (choice.file) {
    const file = await compressImage(choice.file);
    return {
      key: await uploadCover(file, choice.file.name || 'image.jpg', onProgress, signal),
      src: '',
    };
  }
  const reply = await getRemoteImageKey(choice.src);
  const known = isSuccess(reply) ? reply.data.data?.key : undefined;
  if (known) return { key: known, src: choice.src };
  const jpeg = await imageAsJpeg(choice.src);
  return { key: await uploadCover(jpeg, 'image.jpg', onProgress, signal), src: choice.src };
}
