import imageCompression from 'browser-image-compression';

const MAX_WIDTH = 1500;
// Types a canvas re-encodes faithfully; a GIF would lose its animation and an SVG its vectors.
const REENCODED = new Set(['image/jpeg', 'image/png', 'image/webp']);

async function widthAndHeight(file: File): Promise<{ width: number; height: number }> {
  const bitmap = await createImageBitmap(file);
  try {
    return { width: bitmap.width, height: bitmap.height };
  } finally {
    bitmap.close();
  }
}

/**
 * Re-encodes a cover image before upload: quality 0.95, at most 1500 pixels wide (the height
 * follows the width). The original is kept when the result is not smaller.
 */
export async function compressImage(file: File): Promise<File> {
  if (!REENCODED.has(file.type)) return file;
  const { width, height } = await widthAndHeight(file);
  // The library limits the longer side; scaling that limit keeps the width at 1500 exactly.
  const maxWidthOrHeight =
    width > MAX_WIDTH ? Math.floor((MAX_WIDTH * Math.max(width, height)) / width) : undefined;
  const compressed = await imageCompression(file, {
    initialQuality: 0.95,
    maxWidthOrHeight,
    // The library's worker would load its own code from a CDN; this runs it in the page.
    useWebWorker: false,
  });
  return compressed.size < file.size ? compressed : file;
}
