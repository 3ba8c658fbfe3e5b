import { describe, expect, it } from 'vitest';
import { BookmarkType } from '../../model/enums';
import {
  FILE_SIZE_LIMIT,
  linkFromText,
  linkTitle,
  memoSavable,
  uploadAccepted,
  uploadTypeOf,
} from './addRules';

describe('the add-link field', () => {
  it.each([
    ['example.com', 'https://example.com'],
    ['read this: news.example.org/a/b?c=1 later', 'https://news.example.org/a/b?c=1'],
    ['http://example.com/x', 'http://example.com/x'],
    ['https://中文.example.cn/页面', 'https://中文.example.cn/页面'],
    ['http://127.0.0.1:8123/article', 'http://127.0.0.1:8123/article'],
    ['localhost:3000/page', 'https://localhost:3000/page'],
    ['ftp://files.example.com/a.txt', 'ftp://files.example.com/a.txt'],
    ['just words', ''],
    ['mailto:someone@example.com', ''],
    ['http://0.1.2.3/', ''],
    ['', ''],
  ])('%j gives %j', (text, url) => {
    expect(linkFromText(text)).toBe(url);
  });

  it('titles a link by its host', () => {
    expect(linkTitle('https://news.example.org:8080/a', 'Webpage: ')).toBe(
      'Webpage: news.example.org:8080',
    );
  });
});

describe('memo length', () => {
  it.each([
    ['a'.repeat(3000), true],
    ['a'.repeat(3001), false],
    ['   \n ', false],
    ['', false],
  ])('%#: savable %s', (text, savable) => {
    expect(memoSavable(text)).toBe(savable);
  });
});

describe('uploads', () => {
  it.each([
    ['video/mp4', BookmarkType.Video],
    ['audio/mpeg', BookmarkType.Audio],
    ['image/png', BookmarkType.Image],
    ['image/jpeg', BookmarkType.Image],
    ['image/webp', BookmarkType.Image],
    ['image/bmp', BookmarkType.Image],
    ['image/gif', BookmarkType.File],
    ['image/svg+xml', BookmarkType.File],
    ['application/pdf', BookmarkType.File],
    ['', BookmarkType.File],
  ])('%j is saved as type %i', (mime, type) => {
    expect(uploadTypeOf(mime)).toBe(type);
  });

  const MB = 1024 * 1024;
  it.each([
    ['a 25 MB PDF', 'application/pdf', 25 * MB, false],
    ['a 20 MB PDF', 'application/pdf', FILE_SIZE_LIMIT, true],
    ['one byte over', 'application/zip', FILE_SIZE_LIMIT + 1, false],
    ['a 25 MB PNG', 'image/png', 25 * MB, true],
    ['a 25 MB GIF', 'image/gif', 25 * MB, true],
  ])('%s: accepted %s', (_, type, size, accepted) => {
    expect(uploadAccepted({ type, size })).toBe(accepted);
  });
});
