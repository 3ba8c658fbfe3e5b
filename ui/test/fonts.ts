interface NameRecord {
  platform: number;
  encoding: number;
  language: number;
  nameId: number;
  text: string;
}

function encode(record: NameRecord): Uint8Array<ArrayBuffer> {
  if (record.platform === 1) return Uint8Array.from(record.text, (c) => c.charCodeAt(0));
  const bytes = new Uint8Array(record.text.length * 2);
  [...record.text].forEach((c, i) => {
    bytes[i * 2] = c.charCodeAt(0) >> 8;
    bytes[i * 2 + 1] = c.charCodeAt(0) & 0xff;
  });
  return bytes;
}

/** A minimal sfnt font (or one-font collection) whose only table is `name`. */
export function makeFont(records: NameRecord[], collection = false): Uint8Array<ArrayBuffer> {
  const strings = records.map(encode);
  const nameSize = 6 + 12 * records.length + strings.reduce((n, s) => n + s.length, 0);
  const fontAt = collection ? 16 : 0;
  const nameAt = fontAt + 12 + 16;
  const buffer = new ArrayBuffer(nameAt + nameSize);
  const view = new DataView(buffer);
  const bytes = new Uint8Array(buffer);
  const writeTag = (at: number, tag: string) =>
    [...tag].forEach((c, i) => view.setUint8(at + i, c.charCodeAt(0)));
  if (collection) {
    writeTag(0, 'ttcf');
    view.setUint32(4, 0x00010000);
    view.setUint32(8, 1);
    view.setUint32(12, fontAt);
  }
  view.setUint32(fontAt, 0x00010000);
  view.setUint16(fontAt + 4, 1);
  writeTag(fontAt + 12, 'name');
  view.setUint32(fontAt + 12 + 8, nameAt);
  view.setUint32(fontAt + 12 + 12, nameSize);
  view.setUint16(nameAt + 2, records.length);
  view.setUint16(nameAt + 4, 6 + 12 * records.length);
  let offset = 0;
  records.forEach((record, i) => {
    const at = nameAt + 6 + i * 12;
    [record.platform, record.encoding, record.language, record.nameId].forEach((v, j) =>
      view.setUint16(at + j * 2, v),
    );
    view.setUint16(at + 8, strings[i].length);
    view.setUint16(at + 10, offset);
    bytes.set(strings[i], nameAt + 6 + 12 * records.length + offset);
    offset += strings[i].length;
  });
  return bytes;
}

/** Windows-platform family names: English (0x0409) and, when given, Simplified Chinese. */
export function windowsFamily(en: string, zh?: string, nameId = 1): NameRecord[] {
  const records = [{ platform: 3, encoding: 1, language: 0x0409, nameId, text: en }];
  if (zh) records.push({ platform: 3, encoding: 1, language: 0x0804, nameId, text: zh });
  return records;
}
