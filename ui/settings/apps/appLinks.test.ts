import { describe, expect, it } from 'vitest';
import { resolveEnvironment } from '../../client';
import settings from '../../../config/settings.json';
import { aboutRows, shownAddress } from '../about/aboutLinks';
import { downloadFileName, extensionLinks } from './appLinks';

const env = (region: 'cn' | 'global') => resolveEnvironment({ ...settings, region });

describe('download addresses', () => {
  it.each([
    ['https://example.org/download/vantu-1.2.apk', 'vantu-1.2.apk'],
    ['https://example.org/files/Vantu%20Helper.zip?x=1', 'Vantu Helper.zip'],
    ['https://chromewebstore.google.com/search/vantu', undefined],
    ['https://apps.apple.com/search?term=vantu.app', undefined],
    ['https://example.org/', undefined],
    ['not an address', undefined],
  ])('%s downloads %j', (url, file) => {
    expect(downloadFileName(url)).toBe(file);
  });

  it.each([
    ['cn', ['safari', 'chrome', 'chromeFile', 'edge', 'edgeFile', 'firefox']],
    ['global', ['safari', 'chrome', 'edge', 'firefox']],
  ] as const)('region %s lists the extensions %j', (region, keys) => {
    expect(extensionLinks(env(region)).map((link) => link.key)).toEqual(keys);
  });
});

describe('the about rows', () => {
  it.each([
    [
      'cn',
      [
        'bzyzc帮助与支持',
        'fkytp反馈与投票',
        'gxrz更新日志',
        'yx邮箱',
        'wb微博',
        'Bilibili',
        'wxgzh微信公众号',
      ],
    ],
    ['global', ['bzyzc帮助与支持', 'gxrz更新日志', 'yx邮箱', 'bk博客', 'X', 'YouTube']],
  ] as const)('region %s shows %j', (region, labels) => {
    expect(aboutRows(env(region)).map((row) => row.label)).toEqual(labels);
  });

  it('shows addresses without "https://" and mails through "mailto:"', () => {
    expect(shownAddress('https://a.example/help')).toBe('a.example/help');
    const mail = aboutRows(env('cn')).find((row) => row.label === 'yx邮箱')!;
    expect(mail).toEqual({
      label: 'yx邮箱',
      url: `mailto:${settings.about.supportEmail}`,
      shown: settings.about.supportEmail,
    });
  });
});
