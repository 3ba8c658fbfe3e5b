import type { FamilyNames } from './familyNames';

/** A custom reader font kept in this installation's browser storage. */
export interface FontRecord {
  fontFamily: FamilyNames;
  file: File;
  createdAt: number;
  /** Display name chosen by the user. */
  name?: string;
}

const DATABASE = 'fonts';
const STORE = 'files';

function open(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function run<T>(
  mode: IDBTransactionMode,
  work: (store: IDBObjectStore) => IDBRequest<T>,
): Promise<T> {
  const db = await open();
  try {
    return await new Promise<T>((resolve, reject) => {
      const transaction = db.transaction(STORE, mode);
      const request = work(transaction.objectStore(STORE));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
  } finally {
    db.close();
  }
}

const listeners = new Set<() => void>();
const changed = () => listeners.forEach((listener) => listener());

/** Subscribes to additions, renames and removals. */
export function subscribeFonts(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Every stored font, oldest first. */
export async function listFonts(): Promise<FontRecord[]> {
  const records = await run<FontRecord[]>('readonly', (store) => store.getAll());
  return records.sort((a, b) => a.createdAt - b.createdAt);
}

/** Whether a font file of this name is already stored. */
export async function hasFontFile(fileName: string): Promise<boolean> {
  return (await listFonts()).some((record) => record.file.name === fileName);
}

/** Registers a font with the document under its English family, once per family. */
export async function registerFont(record: FontRecord): Promise<void> {
  if (typeof FontFace === 'undefined' || !document.fonts) return;
  const family = record.fontFamily.en;
  if ([...document.fonts].some((face) => face.family.replace(/^"|"$/g, '') === family)) return;
  const face = new FontFace(family, await record.file.arrayBuffer());
  document.fonts.add(await face.load());
}

/**
 * Imports a font file: reads its family names (the parser is loaded on demand), registers it
 * and stores it. Resolves with the English family name; fails for a file that is not a font.
 */
export async function addFont(file: File): Promise<string> {
  const { readFamilyNames } = await import('./familyNames');
  const fontFamily = readFamilyNames(await file.arrayBuffer());
  const record: FontRecord = { fontFamily, file, createdAt: Date.now() };
  await registerFont(record);
  await run('readwrite', (store) => store.put(record, fontFamily.en));
  changed();
  return fontFamily.en;
}

export async function removeFont(englishFamily: string): Promise<void> {
  await run('readwrite', (store) => store.delete(englishFamily));
  changed();
}

export async function renameFont(record: FontRecord, name: string): Promise<void> {
  await run('readwrite', (store) => store.put({ ...record, name }, record.fontFamily.en));
  changed();
}

/** The name a font is shown under: the user's, else the Chinese family, else the English one. */
export function fontDisplayName(record: FontRecord): string {
  return record.name || record.fontFamily.zh || record.fontFamily.en;
}
