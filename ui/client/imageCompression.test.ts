import imageCompression from 'browser-image-compression';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { compressImage } from './imageCompression';

vi.mock('browser-image-compression', () => ({ default: vi.fn() }));

const compress = vi.mocked(imageCompression);
const image = (bytes: number, type = 'image/jpeg') =>
  new File([new Uint8Array(bytes)], 'cover.jpg', { type });

function pictureOf(width: number, height: number) {
  vi.stubGlobal(
    'createImageBitmap',
    vi.fn(async () => ({ width, height, close: vi.fn() })),
  );
}

beforeEach(() => compress.mockReset());

describe('cover compression', () => {
  it.each([
    ['wide', 3000, 2000, 1500],
    ['tall and wide', 2000, 4000, 3000], // the longer side limit that makes the width 1500
    ['tall and narrow', 1000, 3000, undefined],
    ['small', 800, 600, undefined],
    ['exactly 1500 wide', 1500, 900, undefined],
  ])('%s (%i×%i) is limited by %s', async (_, width, height, limit) => {
    pictureOf(width, height);
    const smaller = image(10);
    compress.mockResolvedValue(smaller);
    expect(await compressImage(image(100))).toBe(smaller);
    expect(compress).toHaveBeenCalledWith(expect.any(File), {
      initialQuality: 0.95,
      maxWidthOrHeight: limit,
      useWebWorker: false,
    });
  });

  it.each([
    ['larger', 200],
    ['the same size', 100],
  ])('a result %s than the original keeps the original', async (_, bytes) => {
    pictureOf(800, 600);
    compress.mockResolvedValue(image(bytes));
    const original = image(100);
    expect(await compressImage(original)).toBe(original);
  });

  it.each(['image/gif', 'image/svg+xml'])('a %s cover is uploaded as it is', async (type) => {
    const original = image(100, type);
    expect(await compressImage(original)).toBe(original);
    expect(compress).not.toHaveBeenCalled();
  });
});
