import { describe, expect, it } from 'vitest';
import {
  backupFileName,
  serviceOriginOf,
  sizeLabel,
  socketOriginOf,
  storedLanguage,
} from './libraryRules';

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

describe('service address', () => {
  it.each([
    ['https://library.example.com', 'https://library.example.com'],
    ['https://library.example.com/', 'https://library.example.com'],
    ['  HTTP://Library.Example.com:4100  ', 'http://library.example.com:4100'],
    ['192.168.1.5:4100', 'http://192.168.1.5:4100'],
    ['localhost:4100', 'http://localhost:4100'],
    ['http://[::1]:4100', 'http://[::1]:4100'],
    ['https://library.example.com:443', 'https://library.example.com'],
    ['', null],
    ['https://library.example.com/c/api', null],
    ['https://library.example.com/?x=1', null],
    ['https://user:secret@library.example.com', null],
    ['javascript:alert(1)', null],
    ['file:///etc/passwd', null],
    ['ftp://library.example.com', null],
    ['http://exa mple.com', null],
  ])('%j → %s', (typed, origin) => {
    expect(serviceOriginOf(typed)).toBe(origin);
  });

  it.each([
    ['http://192.168.1.5:4100', 4101, 'http://192.168.1.5:4101'],
    ['https://library.example.com', 8443, 'https://library.example.com:8443'],
    ['http://[::1]:4100', 4101, 'http://[::1]:4101'],
  ])('the socket of %s on port %d is %s', (service, port, socket) => {
    expect(socketOriginOf(service, port)).toBe(socket);
  });
});
