import 'fake-indexeddb/auto';
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearToasts, shownToasts } from '../../test/api';
import { asCollection, makeFont, windowsFamily } from '../../test/fonts';
import { setLanguage } from '../i18n/translate';
import {
  addFont,
  fontDisplayName,
  hasFontFile,
  importFont,
  listFonts,
  removeFont,
  renameFont,
  useFonts,
} from './index';
import { readFamilyNames } from './familyNames';

const fontFile = (name: string, en: string, zh?: string) =>
  new File([makeFont(windowsFamily(en, zh))], name);

describe('readFamilyNames', () => {
  const kai = makeFont(windowsFamily('Kai', '楷体'));
  it.each([
    ['Windows English and Chinese', kai, { en: 'Kai', zh: '楷体' }],
    [
      'typographic family over the legacy one',
      makeFont({ windows: { fontFamily: { en: 'Kai Bold' }, preferredFamily: { en: 'Kai' } } }),
      { en: 'Kai' },
    ],
    [
      'Windows records over Mac ones',
      makeFont({
        windows: { fontFamily: { en: 'Win' } },
        macintosh: { fontFamily: { en: 'Mac' } },
      }),
      { en: 'Win' },
    ],
    ['first font of a collection', asCollection(kai), { en: 'Kai', zh: '楷体' }],
    [
      'Chinese only, which then also serves as English',
      makeFont({ windows: { fontFamily: { zh: '黑体' } } }),
      { en: '黑体', zh: '黑体' },
    ],
  ])('%s', (_, bytes, names) => {
    expect(readFamilyNames(bytes.buffer)).toEqual(names);
  });

  it.each([
    ['too short', new Uint8Array(4)],
    ['no font signature', new Uint8Array(64)],
    ['a collection cut short', asCollection(kai).slice(0, 40)],
    ['no family name', makeFont({ windows: { fullName: { en: 'Full' } } })],
  ])('rejects a file with %s', (_, bytes) => {
    expect(() => readFamilyNames(bytes.buffer)).toThrow(/Not a readable font/);
  });
});

describe('font store', () => {
  beforeEach(() => {
    // Node's structured clone turns a File into a nameless Blob; the web view keeps Files whole.
    vi.stubGlobal('structuredClone', (value: unknown) => value);
    setLanguage('en');
  });
  afterEach(async () => {
    for (const font of await listFonts()) await removeFont(font.fontFamily.en);
    clearToasts();
    setLanguage('zh');
  });

  it('adds, lists oldest first, renames and removes', async () => {
    const now = vi.spyOn(Date, 'now').mockReturnValue(2000);
    expect(await addFont(fontFile('kai.ttf', 'Kai', '楷体'))).toBe('Kai');
    now.mockReturnValue(1000);
    expect(await addFont(fontFile('song.otf', 'Song'))).toBe('Song');
    let fonts = await listFonts();
    expect(fonts.map(fontDisplayName)).toEqual(['Song', '楷体']);
    expect(await hasFontFile('kai.ttf')).toBe(true);
    expect(await hasFontFile('other.ttf')).toBe(false);
    await renameFont(fonts[1], 'My Kai');
    fonts = await listFonts();
    expect(fontDisplayName(fonts[1])).toBe('My Kai');
    await removeFont('Song');
    expect((await listFonts()).map((f) => f.fontFamily.en)).toEqual(['Kai']);
  });

  it.each([
    [
      'the same file twice',
      'kai.ttf',
      fontFile('kai.ttf', 'Kai 2'),
      'The font has already been imported.',
    ],
    [
      'a file that is no font',
      'kai.ttf',
      new File(['not a font'], 'x.ttf'),
      'Import failed. Please change file and try again later.',
    ],
  ])('importing %s warns and stores nothing', async (_, first, second, warning) => {
    await importFont(fontFile(first, 'Kai'));
    expect(await importFont(second)).toBeUndefined();
    expect(shownToasts()).toEqual([['warning', warning]]);
    expect((await listFonts()).map((f) => f.fontFamily.en)).toEqual(['Kai']);
  });

  it('useFonts reloads after every change', async () => {
    const { result } = renderHook(() => useFonts());
    await act(() => addFont(fontFile('kai.ttf', 'Kai')));
    await waitFor(() => expect(result.current.map((f) => f.fontFamily.en)).toEqual(['Kai']));
    await act(() => removeFont('Kai'));
    await waitFor(() => expect(result.current).toEqual([]));
  });
});
