import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import settings from '../../config/settings.json';
import { clearToasts, fakeService } from '../test/api';
import * as api from './index';

type Reply = { status: number; body: unknown } | 'hang';

/** A stand-in for XMLHttpRequest: records each request and answers it with `reply`. */
class FakeXHR {
  static requests: FakeXHR[] = [];
  static reply: (xhr: FakeXHR) => Reply = () => ({ status: 200, body: {} });
  method = '';
  url = '';
  headers: Record<string, string> = {};
  body: unknown;
  aborted = false;
  readyState = 0;
  status = 0;
  responseText = '';
  upload = Object.assign(new EventTarget(), {
    onprogress: null as ((event: ProgressEvent) => void) | null,
  });
  onreadystatechange: (() => void) | null = null;
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  onabort: (() => void) | null = null;
  open(method: string, url: string) {
    this.method = method;
    this.url = url;
  }
  setRequestHeader(name: string, value: string) {
    this.headers[name] = value;
  }
  getResponseHeader() {
    return null;
  }
  send(body: unknown) {
    this.body = body;
    FakeXHR.requests.push(this);
    const reply = FakeXHR.reply(this);
    if (reply === 'hang') return;
    setTimeout(() => {
      this.progress(1, 2);
      this.progress(2, 2);
      this.status = reply.status;
      this.responseText = JSON.stringify(reply.body);
      this.readyState = 4;
      this.onreadystatechange?.();
      this.onload?.();
    });
  }
  abort() {
    this.aborted = true;
    this.onabort?.();
  }
  progress(loaded: number, total: number) {
    const event = new ProgressEvent('progress', { lengthComputable: true, loaded, total });
    this.upload.dispatchEvent(event);
    this.upload.onprogress?.(event);
  }
}

const cn = api.resolveEnvironment(settings);
const global = api.resolveEnvironment({ ...settings, region: 'global' });
const local = api.resolveEnvironment({
  ...settings,
  service: { ...settings.service, uploadHost: 'http://127.0.0.1:8123' },
});

// A Qiniu upload token as the SDK reads it: access key, signature, Base64 put policy.
const policy = btoa(JSON.stringify({ scope: 'vantu:k1', deadline: 4102444800 }));
const TOKEN = `ak:sig:${policy.replace(/\+/g, '-').replace(/\//g, '_')}`;

const envelope = (data: unknown) => ({ body: { code: 200, message: '', data } });
const file = () => new File(['hello world'], 'notes.txt', { type: 'text/plain' });

beforeEach(() => {
  FakeXHR.requests = [];
  vi.stubGlobal('XMLHttpRequest', FakeXHR);
  localStorage.setItem('token', 'secret-session');
});
afterEach(clearToasts);

describe('file addresses', () => {
  const cover = `https://img.cn.vantu.example/k1.png?imageMogr2/auto-orient/thumbnail/300x/blur/1x0/quality/85/ignore-error/1`;
  it.each([
    ['an image', { key: 'k1.png' }, cn, 'https://img.cn.vantu.example/k1.png'],
    ['a cover thumbnail', { key: 'k1.png', type: 'bookmarkCover' }, cn, cover],
    [
      'a cover saved under a name',
      { key: 'k1.png', type: 'bookmarkCover', attname: 'my cover.png' },
      cn,
      `${cover}&attname=my%20cover.png`,
    ],
    [
      'a resource saved under a name',
      { key: 'f/k2.pdf', isResource: true, attname: 'r&d.pdf' },
      cn,
      'https://res.cn.vantu.example/f/k2.pdf?attname=r%26d.pdf',
    ],
    [
      'a key with characters a path would misread',
      { key: 'f/a #1?.pdf' },
      cn,
      'https://img.cn.vantu.example/f/a%20%231%3F.pdf',
    ],
    [
      'a global cover through the resizing host',
      { key: 'k1.png', type: 'bookmarkCover' },
      global,
      `https://img.cn.vantu.example/${btoa('{"key":"k1.png","bucket":"vantu","edits":{"width":300,"fit":"cover"}}')}`,
    ],
    ['a global file', { key: 'f/k2.pdf' }, global, 'https://file.cn.vantu.example/f/k2.pdf'],
    [
      'a private file read with a presigned query',
      { key: 'archive/a.html', access: 'expires=9&signature=s-1' },
      cn,
      'https://img.cn.vantu.example/archive/a.html?expires=9&signature=s-1',
    ],
    [
      'a presigned query after a saving name',
      { key: 'f/k2.pdf', isResource: true, attname: 'k.pdf', access: 'expires=9&signature=s' },
      cn,
      'https://res.cn.vantu.example/f/k2.pdf?attname=k.pdf&expires=9&signature=s',
    ],
  ])('%s', (_, address, env, url) => {
    expect(api.getFileUrl(address, env)).toBe(url);
  });
});

describe('Qiniu uploads', () => {
  it.each([
    ['the deployment upload host', cn, 'https://upload.cn.vantu.example'],
    ['a local upload host', local, 'http://127.0.0.1:8123'],
  ])('go to %s with the token, key and progress', async (_, env, host) => {
    const sent = fakeService(() => envelope({ token: TOKEN, key: 'k1' }));
    FakeXHR.reply = () => ({ status: 200, body: { key: 'k1', hash: 'h1' } });
    const progress: number[] = [];
    const result = await api.uploadFile(
      { file: file(), type: api.UploadFileType.BookmarkFile, onUpdate: (p) => progress.push(p) },
      env,
    );
    expect(result).toEqual({ key: 'k1', hash: 'h1' });
    // The token request names the file by its own name.
    expect(new URL(sent[0].url).searchParams.get('fileName')).toBe('notes.txt');
    const [upload] = FakeXHR.requests;
    expect([upload.method, upload.url]).toEqual(['POST', host]);
    const form = upload.body as FormData;
    expect([form.get('token'), form.get('key'), form.get('fname')]).toEqual([
      TOKEN,
      'k1',
      'notes.txt',
    ]);
    expect(upload.headers.Authorization).toBeUndefined();
    expect(progress.length).toBeGreaterThan(1);
    expect(progress.at(-1)).toBe(100);
  });

  it('a file over 4 MB goes up in parts through the same host', async () => {
    fakeService(() => envelope({ token: TOKEN, key: 'k1' }));
    FakeXHR.reply = (xhr) => {
      if (xhr.method === 'PUT') return { status: 200, body: { etag: `e${xhr.url.slice(-1)}` } };
      if (xhr.url.endsWith('/uploads')) return { status: 200, body: { uploadId: 'u1' } };
      return { status: 200, body: { key: 'k1', hash: 'h1' } };
    };
    const progress: number[] = [];
    const big = new File([new Uint8Array(5 * 1024 * 1024)], 'big.bin');
    const result = await api.uploadFile(
      { file: big, type: api.UploadFileType.BookmarkFile, onUpdate: (p) => progress.push(p) },
      cn,
    );
    expect(result).toMatchObject({ key: 'k1', hash: 'h1' });
    const object = 'https://upload.cn.vantu.example/buckets/vantu/objects/azE=/uploads';
    const requests = FakeXHR.requests.map((xhr) => `${xhr.method} ${xhr.url}`);
    // The parts may go up side by side; the start and the completion frame them.
    expect([requests[0], requests.slice(1, 3).sort(), requests[3]]).toEqual([
      `POST ${object}`,
      [`PUT ${object}/u1/1`, `PUT ${object}/u1/2`],
      `POST ${object}/u1`,
    ]);
    expect(FakeXHR.requests[0].headers.Authorization).toBe(`UpToken ${TOKEN}`);
    expect(progress.at(-1)).toBe(100);
  });

  it('a given name names the stored file', async () => {
    const sent = fakeService(() => envelope({ token: TOKEN, key: 'k1' }));
    FakeXHR.reply = () => ({ status: 200, body: { key: 'k1' } });
    await api.uploadFile({ file: file(), type: api.UploadFileType.ImportFile, name: 'x.html' }, cn);
    expect(Object.fromEntries(new URL(sent[0].url).searchParams)).toEqual({
      bucketPrivate: 'true',
      fileName: 'x.html',
      type: '3',
    });
    expect((FakeXHR.requests[0].body as FormData).get('fname')).toBe('x.html');
  });

  it('cancelling stops the upload and rejects as cancelled', async () => {
    fakeService(() => envelope({ token: TOKEN, key: 'k1' }));
    FakeXHR.reply = () => 'hang';
    const controller = new AbortController();
    const upload = api.uploadFile(
      { file: file(), type: api.UploadFileType.BookmarkFile, signal: controller.signal },
      cn,
    );
    await vi.waitFor(() => expect(FakeXHR.requests).toHaveLength(1));
    controller.abort();
    const error = await upload.catch((e: unknown) => e);
    expect(api.isCancelled(error)).toBe(true);
    expect(FakeXHR.requests[0].aborted).toBe(true);
  });

  it('a failed upload rejects without trying again by itself', async () => {
    fakeService(() => envelope({ token: TOKEN, key: 'k1' }));
    FakeXHR.reply = () => ({ status: 503, body: { error: 'down' } });
    const error = await api
      .uploadFile({ file: file(), type: api.UploadFileType.BookmarkFile }, cn)
      .catch((e: unknown) => e);
    expect(error).toBeInstanceOf(Error);
    expect(error).toMatchObject({ status: 503 });
    expect(api.isCancelled(error)).toBe(false);
    expect(FakeXHR.requests).toHaveLength(1);
  });

  it('a refused token rejects before anything is uploaded', async () => {
    fakeService(() => ({ body: { code: -1, message: 'no', data: null } }));
    await expect(
      api.uploadFile({ file: file(), type: api.UploadFileType.CoverImage }, cn),
    ).rejects.toThrow();
    expect(FakeXHR.requests).toEqual([]);
  });
});

describe('S3 uploads (global builds)', () => {
  const address = {
    key: 's3/k1',
    presignedUrl: 'https://bucket.example/s3/k1?X-Amz-Signature=abc',
    contentType: 'text/plain',
  };

  it('PUT the body to the presigned address with its content type and progress', async () => {
    const sent = fakeService(() => envelope(address));
    FakeXHR.reply = () => ({ status: 200, body: '' });
    const progress: number[] = [];
    const result = await api.uploadFile(
      { file: file(), type: api.UploadFileType.Snapshot, onUpdate: (p) => progress.push(p) },
      global,
    );
    expect(result).toEqual({ key: 's3/k1' });
    expect(new URL(sent[0].url).pathname).toBe('/c/api/s3/generatePresignedUrl');
    const [put] = FakeXHR.requests;
    expect([put.method, put.url, put.headers]).toEqual([
      'PUT',
      address.presignedUrl,
      { 'Content-Type': 'text/plain' },
    ]);
    expect(put.body).toBeInstanceOf(File);
    expect(progress).toEqual([50, 100]);
  });

  it.each([
    ['refused', { status: 403, body: '' } as Reply, false],
    ['cancelled', 'hang' as Reply, true],
  ])('a %s PUT rejects', async (_, reply, cancelled) => {
    fakeService(() => envelope(address));
    FakeXHR.reply = () => reply;
    const controller = new AbortController();
    const upload = api.uploadFile(
      { file: file(), type: api.UploadFileType.Snapshot, signal: controller.signal },
      global,
    );
    if (cancelled) {
      await vi.waitFor(() => expect(FakeXHR.requests).toHaveLength(1));
      controller.abort();
    }
    const error = await upload.catch((e: unknown) => e);
    expect(error).toBeInstanceOf(Error);
    expect(api.isCancelled(error)).toBe(cancelled);
  });
});
