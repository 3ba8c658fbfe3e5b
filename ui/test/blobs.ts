/**
 * Bytes a reply could hold, readable as a browser's Blob is (`slice`, `text`): jsdom's Blob
 * cannot be read.
 */
export function readableBlob(body: string): Blob {
  const part = (text: string) => ({
    size: text.length,
    text: () => Promise.resolve(text),
    slice: (start?: number, end?: number) => part(text.slice(start, end)),
  });
  return part(body) as unknown as Blob;
}
