// The parts of opentype.js 2 that this interface and its tests use (the package ships no types).
declare module 'opentype.js' {
  /** Names by record field (e.g. "fontFamily"), then by language tag. */
  export type NameFields = Partial<Record<string, Record<string, string>>>;
  export type PlatformNames = Partial<Record<'windows' | 'macintosh' | 'unicode', NameFields>>;

  export class Path {}
  export class Glyph {
    constructor(options: { name: string; unicode?: number; advanceWidth: number; path: Path });
  }
  export class Font {
    constructor(options: {
      familyName: string;
      styleName: string;
      unitsPerEm: number;
      ascender: number;
      descender: number;
      glyphs: Glyph[];
    });
    names: PlatformNames;
    toArrayBuffer(): ArrayBuffer;
  }
  export function parse(buffer: ArrayBuffer, options?: { lowMemory?: boolean }): Font;
}
