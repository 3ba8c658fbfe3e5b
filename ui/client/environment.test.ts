import { describe, expect, it } from 'vitest';
import settings from '../../config/settings.json';
import { apiBaseURL, resolveEnvironment } from './environment';

const build = (changes: Partial<typeof settings>) => ({ ...settings, ...changes });

describe('deployment environment', () => {
  it.each([
    // settings, run-time hand-over, service origin, socket origin, help
    [
      build({}),
      undefined,
      'https://cn.vantu.example',
      'https://socket.cn.vantu.example',
      'https://cn.vantu.example/help',
    ],
    [
      build({ region: 'global' }),
      undefined,
      'https://global.vantu.example',
      'https://socket.global.vantu.example',
      'https://global.vantu.example/help',
    ],
    [
      build({ buildMode: 'dev' }),
      undefined,
      'https://test.cn.vantu.example',
      'https://socket.cn.vantu.example',
      'https://cn.vantu.example/help',
    ],
    [
      build({}),
      { serviceOrigin: 'http://127.0.0.1:8123' },
      'http://127.0.0.1:8123',
      'https://socket.cn.vantu.example',
      'https://cn.vantu.example/help',
    ],
    [
      build({}),
      { serviceOrigin: 'http://127.0.0.1:8123/extra/' },
      'http://127.0.0.1:8123',
      'https://socket.cn.vantu.example',
      'https://cn.vantu.example/help',
    ],
    [
      build({}),
      { serviceOrigin: 'javascript:alert(1)' },
      'https://cn.vantu.example',
      'https://socket.cn.vantu.example',
      'https://cn.vantu.example/help',
    ],
    [
      build({}),
      { serviceOrigin: 'not a url' },
      'https://cn.vantu.example',
      'https://socket.cn.vantu.example',
      'https://cn.vantu.example/help',
    ],
    [
      build({}),
      { serviceOrigin: 'http://127.0.0.1:8123', socketOrigin: 'http://127.0.0.1:8124/' },
      'http://127.0.0.1:8123',
      'http://127.0.0.1:8124',
      'https://cn.vantu.example/help',
    ],
    [
      build({}),
      { socketOrigin: 'ftp://127.0.0.1:8124' },
      'https://cn.vantu.example',
      'https://socket.cn.vantu.example',
      'https://cn.vantu.example/help',
    ],
    [
      build({}),
      {},
      'https://cn.vantu.example',
      'https://socket.cn.vantu.example',
      'https://cn.vantu.example/help',
    ],
  ])('%#: %j', (input, runtime, origin, socket, help) => {
    const env = resolveEnvironment(input, runtime);
    expect(env.serviceOrigin).toBe(origin);
    expect(env.webAppURL).toBe(`${origin}/my`);
    expect(apiBaseURL(env)).toBe(`${origin}/c/api`);
    expect(env.socketOrigin).toBe(socket);
    expect(env.helpURL).toBe(help);
  });

  it.each([
    ['prod', 'http://x.example/c/api/', 'https://cn.vantu.example/c/api'],
    ['dev', 'http://x.example/c/api/', 'http://x.example/c/api'],
    ['dev', '', 'https://test.cn.vantu.example/c/api'],
  ])('build mode %s with test_api %j → %s', (buildMode, testApi, expected) => {
    localStorage.setItem('test_api', testApi);
    expect(apiBaseURL(resolveEnvironment(build({ buildMode })))).toBe(expected);
  });

  it.each([
    // region, run-time hand-over, image host, resource host, file host, upload host
    [
      'cn',
      undefined,
      settings.service.imageHost,
      settings.service.resourceHost,
      settings.service.fileHost,
      settings.service.uploadHost,
    ],
    [
      'cn',
      { serviceOrigin: 'http://127.0.0.1:8123/c/api' },
      'http://127.0.0.1:8123/files/image',
      'http://127.0.0.1:8123/files/resource',
      'http://127.0.0.1:8123/files/file',
      'http://127.0.0.1:8123',
    ],
    [
      'global',
      { serviceOrigin: 'http://127.0.0.1:8123' },
      'http://127.0.0.1:8123/files/resize',
      'http://127.0.0.1:8123/files/resource',
      'http://127.0.0.1:8123/files/file',
      'http://127.0.0.1:8123',
    ],
    [
      'cn',
      { serviceOrigin: 'file:///etc' },
      settings.service.imageHost,
      settings.service.resourceHost,
      settings.service.fileHost,
      settings.service.uploadHost,
    ],
  ])('%s with %j serves files from %s', (region, runtime, image, resource, file, upload) => {
    expect(resolveEnvironment(build({ region }), runtime)).toMatchObject({
      imageHost: image,
      resourceHost: resource,
      fileHost: file,
      uploadHost: upload,
    });
  });

  it('carries the other hosts and ids from the settings', () => {
    const env = resolveEnvironment(settings);
    expect(env).toMatchObject({
      region: 'cn',
      isProd: true,
      target: 'desktop',
      imageHost: settings.service.imageHost,
      uploadHost: settings.service.uploadHost,
      updateManifestURL: settings.update.manifestUrl,
      analyticsId: '',
    });
  });
});
