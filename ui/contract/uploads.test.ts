import { beforeAll, describe, expect, it } from 'vitest';
import settings from '../../config/settings.json';
import {
  UploadFileType,
  getFileUrl,
  getRemoteImageKey,
  isCancelled,
  resolveEnvironment,
  uploadFile,
  type Environment,
} from '../client';
import { readToken } from '../client/http/session';
import { dataOf, signInNewUser } from './library';

const origin = window.__VANTU_RUNTIME__?.serviceOrigin ?? '';
const cnEnv = resolveEnvironment(settings, { serviceOrigin: origin });
const globalEnv = resolveEnvironment({ ...settings, region: 'global' }, { serviceOrigin: origin });

/** Bytes that differ from place to place, so a part stored out of place shows. */
function patterned(size: number): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(size);
  for (let i = 0; i < size; i++) bytes[i] = (i * 31 + (i >> 12)) & 0xff;
  return bytes;
}

/** The bytes a file address serves to the signed-in user. */
async function served(url: string): Promise<Uint8Array> {
  const reply = await fetch(url, { headers: { Authorization: readToken() ?? '' } });
  expect(reply.status, url).toBe(200);
  return new Uint8Array(await reply.arrayBuffer());
}

async function uploadAndRead(
  bytes: Uint8Array<ArrayBuffer>,
  name: string,
  env: Environment,
  address: { isResource?: boolean; type?: string } = {},
) {
  const progress: number[] = [];
  const result = await uploadFile(
    {
      file: new File([bytes], name),
      type: UploadFileType.BookmarkFile,
      onUpdate: (percent) => progress.push(percent),
    },
    env,
  );
  return {
    result,
    progress,
    served: await served(getFileUrl({ key: result.key, ...address }, env)),
  };
}

/** Compares byte by byte: arrays from jsdom and from Node's fetch never deep-equal each other. */
function expectSameBytes(actual: Uint8Array, expected: Uint8Array) {
  expect(actual.length).toBe(expected.length);
  expect(actual.findIndex((byte, i) => byte !== expected[i])).toBe(-1);
}

function expectRisingTo100(progress: number[]) {
  expect(progress.length).toBeGreaterThan(1);
  progress.slice(1).forEach((percent, i) => expect(percent).toBeGreaterThanOrEqual(progress[i]));
  expect(progress.at(-1)).toBe(100);
}

describe('uploads to the local storage host', () => {
  beforeAll(async () => {
    await signInNewUser('uploads');
  });

  it('takes 5 MB in parts (over the 4 MB form limit) and serves the same bytes', async () => {
    const bytes = patterned(5 * 1024 * 1024);
    const {
      result,
      progress,
      served: back,
    } = await uploadAndRead(bytes, 'big.bin', cnEnv, {
      isResource: true,
    });
    // Only the part upload's completion answers with the name the parts were assembled under.
    expect(result).toMatchObject({ fname: 'big.bin', fsize: bytes.length });
    expectRisingTo100(progress);
    expectSameBytes(back, bytes);
  }, 60_000);

  it('takes a small file in one form upload', async () => {
    const bytes = new TextEncoder().encode('a short note');
    const { result, progress, served: back } = await uploadAndRead(bytes, 'note.txt', cnEnv);
    expect(result.hash).toMatch(/^[0-9a-f]{64}$/);
    expect(progress.at(-1)).toBe(100);
    expectSameBytes(back, bytes);
  });

  it('cancels through the abort signal', async () => {
    const controller = new AbortController();
    const upload = uploadFile(
      {
        file: new File([patterned(5 * 1024 * 1024)], 'cancelled.bin'),
        type: UploadFileType.BookmarkFile,
        signal: controller.signal,
        onUpdate: () => controller.abort(),
      },
      cnEnv,
    );
    await expect(upload).rejects.toSatisfy(isCancelled);
  }, 30_000);

  it('takes a presigned PUT in the global flavour', async () => {
    const bytes = patterned(300 * 1024);
    const { result, progress, served: back } = await uploadAndRead(bytes, 'scan.png', globalEnv);
    expect(result).toEqual({ key: expect.stringMatching(/^[0-9a-f]{32}\.png$/) as string });
    expect(progress.at(-1)).toBe(100);
    expectSameBytes(back, bytes);
    // The resizing host serves the original for a cover.
    const cover = await served(getFileUrl({ key: result.key, type: 'bookmarkCover' }, globalEnv));
    expectSameBytes(cover, bytes);
  });

  it('gives no key for an image on an internal address', async () => {
    const data = await dataOf(getRemoteImageKey(`${origin}/files/image/missing.png`));
    expect(data?.key).toBeUndefined();
  });
});
