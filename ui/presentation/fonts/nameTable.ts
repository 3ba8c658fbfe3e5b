/** Family names of a font by language; `en` is always present. */
export type FamilyNames = { en: string } & Record<string, string>;

const FAMILY = 1;
const TYPOGRAPHIC_FAMILY = 16;

// Windows language ids → the language tags the names are kept under.
const WINDOWS_LANGUAGES: Record<number, string> = {
  0x0804: 'zh',
  0x1004: 'zh',
  0x0404: 'zh-TW',
  0x0c04: 'zh-HK',
  0x1404: 'zh-MO',
  0x0411: 'ja',
  0x0412: 'ko',
};
const MAC_LANGUAGES: Record<number, string> = { 0: 'en', 33: 'zh', 19: 'zh-TW', 11: 'ja' };

function tag(view: DataView, at: number): string {
  return String.fromCharCode(...[0, 1, 2, 3].map((i) => view.getUint8(at + i)));
}

function windowsLanguage(id: number): string {
  // Every English variant shares the primary language 0x09.
  return (id & 0x3ff) === 0x09 ? 'en' : (WINDOWS_LANGUAGES[id] ?? `win-${id.toString(16)}`);
}

/**
 * Reads the family names from a TrueType/OpenType font or the first font of a collection,
 * preferring the typographic family over the legacy one. Throws on anything that is not a font.
 */
export function readFamilyNames(buffer: ArrayBuffer): FamilyNames {
  const view = new DataView(buffer);
  const fail = (why: string): never => {
    throw new Error(`Not a readable font: ${why}`);
  };
  if (buffer.byteLength < 12) fail('too short');
  let font = 0;
  if (tag(view, 0) === 'ttcf') font = view.getUint32(12);
  if (font + 12 > buffer.byteLength) fail('bad collection');
  const numTables = view.getUint16(font + 4);
  let nameAt = -1;
  for (let i = 0; i < numTables; i++) {
    const record = font + 12 + i * 16;
    if (record + 16 > buffer.byteLength) fail('truncated table directory');
    if (tag(view, record) === 'name') nameAt = view.getUint32(record + 8);
  }
  if (nameAt < 0 || nameAt + 6 > buffer.byteLength) fail('no name table');
  const count = view.getUint16(nameAt + 2);
  const strings = nameAt + view.getUint16(nameAt + 4);

  const byId: Record<number, Record<string, string>> = { [FAMILY]: {}, [TYPOGRAPHIC_FAMILY]: {} };
  for (let i = 0; i < count; i++) {
    const record = nameAt + 6 + i * 12;
    if (record + 12 > buffer.byteLength) fail('truncated name records');
    const platform = view.getUint16(record);
    const encoding = view.getUint16(record + 2);
    const language = view.getUint16(record + 4);
    const nameId = view.getUint16(record + 6);
    const length = view.getUint16(record + 8);
    const start = strings + view.getUint16(record + 10);
    if (!(nameId in byId) || start + length > buffer.byteLength) continue;
    const bytes = new Uint8Array(buffer, start, length);
    let lang: string;
    let text: string;
    if (platform === 3 || platform === 0) {
      text = new TextDecoder('utf-16be').decode(bytes);
      lang = platform === 3 ? windowsLanguage(language) : 'en';
    } else if (platform === 1 && encoding === 0) {
      // Mac Roman: family names are ASCII in practice.
      text = String.fromCharCode(...bytes);
      lang = MAC_LANGUAGES[language] ?? `mac-${language}`;
    } else {
      continue;
    }
    // Windows records win over Mac and Unicode ones for the same language.
    if (text && (platform === 3 || !(lang in byId[nameId]))) byId[nameId][lang] = text;
  }
  const names = { ...byId[FAMILY], ...byId[TYPOGRAPHIC_FAMILY] };
  const en = names.en ?? Object.values(names)[0];
  if (!en) return fail('no family name');
  return { ...names, en };
}
