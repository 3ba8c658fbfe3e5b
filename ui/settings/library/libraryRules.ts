/** A size in bytes as the library page shows it: B, KB, MB or GB with one decimal above KB. */
export function sizeLabel(bytes: number): string {
  const units = ['B', 'KB', 'MB', 'GB', 'TB'];
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const shown = unit < 2 ? Math.round(value).toString() : value.toFixed(1);
  return `${shown} ${units[unit]}`;
}

/** The language choice of the page: "zh", "en", or the build region's ("auto"). */
export type LanguageChoice = 'zh' | 'en' | 'auto';

/** What the choice stores under the language key; null removes it (the region decides). */
export function storedLanguage(choice: LanguageChoice): 'zh' | 'en' | null {
  return choice === 'auto' ? null : choice;
}

/** The backup's file name, dated by the local day: "Vantu library 2026-12-16.zip". */
export function backupFileName(now: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `Vantu library ${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}.zip`;
}
