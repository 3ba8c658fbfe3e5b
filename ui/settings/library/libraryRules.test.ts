import { describe, expect, it } from 'vitest';
import { backupFileName, sizeLabel, storedLanguage } from './libraryRules';

describe('library size', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1536, '2 KB'],
    [5 * 1024 * 1024 + 300 * 1024, '5.3 MB'],
    [3 * 1024 ** 3, '3.0 GB'],
    [2 * 1024 ** 5, '2048.0 TB'],
  ])('%d bytes → %s', (bytes, label) => {
    expect(sizeLabel(bytes)).toBe(label);
  });
});

describe('language choice', () => {
  it.each([
    ['zh', 'zh'],
    ['en', 'en'],
    ['auto', null],
  ] as const)('%s stores %s', (choice, stored) => {
    expect(storedLanguage(choice)).toBe(stored);
  });
});

describe('backup file name', () => {
  it('is dated by the local day, zero-padded', () => {
    expect(backupFileName(new Date(2026, 0, 5, 23, 59))).toBe('Vantu library 2026-01-05.zip');
  });
});
