import { Font, Glyph, Path, type PlatformNames } from 'opentype.js';

/** A real one-glyph font whose name table holds `names` (opentype.js adds the records it needs). */
export function makeFont(names: PlatformNames): Uint8Array<ArrayBuffer> {
  const notdef = new Glyph({ name: '.notdef', advanceWidth: 500, path: new Path() });
  const font = new Font({
    familyName: 'Fixture',
    styleName: 'Regular',
    unitsPerEm: 1000,
    ascender: 800,
    descender: -200,
    glyphs: [notdef],
  });
  // The writer derives records it needs from the English PostScript name.
  const postScriptName = { en: 'Fixture-Regular' };
  font.names = Object.fromEntries(
    Object.entries(names).map(([platform, fields]) => [platform, { postScriptName, ...fields }]),
  );
  return new Uint8Array(font.toArrayBuffer());
}

/** Windows family names: English and, when given, Simplified Chinese. */
export function windowsFamily(en: string, zh?: string): PlatformNames {
  return { windows: { fontFamily: zh ? { en, zh } : { en } } };
}

/** `font` as the only font of a TrueType collection (table offsets count from the file start). */
export function asCollection(font: Uint8Array): Uint8Array<ArrayBuffer> {
  const at = 16;
  const bytes = new Uint8Array(at + font.length);
  const view = new DataView(bytes.buffer);
  bytes.set([...'ttcf'].map((c) => c.charCodeAt(0)));
  view.setUint32(4, 0x00010000);
  view.setUint32(8, 1);
  view.setUint32(12, at);
  bytes.set(font, at);
  for (let i = 0; i < view.getUint16(at + 4); i++) {
    const offset = at + 12 + 16 * i + 8;
    view.setUint32(offset, view.getUint32(offset) + at);
  }
  return bytes;
}
