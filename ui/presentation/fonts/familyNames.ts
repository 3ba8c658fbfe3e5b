import { parse } from 'opentype.js';

/** Family names of a font by language; `en` is always present. */
export type FamilyNames = { en: string } & Record<string, string>;

// Typographic family before the legacy one; Windows records before Mac and Unicode ones.
const FIELDS = ['preferredFamily', 'fontFamily'] as const;
const PLATFORMS = ['windows', 'macintosh', 'unicode'] as const;
const COLLECTION = 0x74746366; // "ttcf"

/**
 * opentype.js reads single fonts only, so the first font of a collection is given a header of
 * its own. Its table offsets count from the start of the collection, so the whole collection
 * follows the new header and each offset moves by the header's length.
 */
function firstFont(buffer: ArrayBuffer): ArrayBuffer {
  const view = new DataView(buffer);
  if (buffer.byteLength < 16 || view.getUint32(0) !== COLLECTION) return buffer;
  const at = view.getUint32(12);
  const headerLength = 12 + 16 * view.getUint16(at + 4);
  const font = new Uint8Array(headerLength + buffer.byteLength);
  font.set(new Uint8Array(buffer, at, headerLength));
  font.set(new Uint8Array(buffer), headerLength);
  const fontView = new DataView(font.buffer);
  for (let offset = 12 + 8; offset < headerLength; offset += 16) {
    fontView.setUint32(offset, fontView.getUint32(offset) + headerLength);
  }
  return font.buffer;
}

/**
 * Reads the family names from a TrueType/OpenType font or the first font of a collection.
 * Throws on anything that is not a readable font or names no family.
 */
export function readFamilyNames(buffer: ArrayBuffer): FamilyNames {
  let names;
  try {
    names = parse(firstFont(buffer), { lowMemory: true }).names;
  } catch (error) {
    throw new Error(`Not a readable font: ${(error as Error).message}`);
  }
  const family: Record<string, string> = {};
  for (const field of FIELDS) {
    for (const platform of PLATFORMS) {
      for (const [language, text] of Object.entries(names[platform]?.[field] ?? {})) {
        if (text && !(language in family)) family[language] = text;
      }
    }
  }
  const en = family.en ?? Object.values(family)[0];
  if (!en) throw new Error('Not a readable font: no family name');
  return { ...family, en };
}
