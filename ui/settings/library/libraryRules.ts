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

/**
 * The service origin a typed address names: scheme, host and port only ("host:port" means http).
 * A path, query or credentials make it no service address: the session is sent to this origin.
 */
export function serviceOriginOf(input: string): string | null {
  const typed = input.trim().replace(/\/+$/, '');
  if (!typed) return null;
  const withScheme = /^[a-z][a-z0-9+.-]*:\/\//i.test(typed) ? typed : `http://${typed}`;
  let url: URL;
  try {
    url = new URL(withScheme);
  } catch {
    return null;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
  if (url.username || url.password || url.search || url.hash || url.pathname !== '/') return null;
  return url.origin;
}

/** The event socket's origin: the service's host on the port the service names. */
export function socketOriginOf(serviceOrigin: string, socketPort: number): string {
  const url = new URL(serviceOrigin);
  return `${url.protocol}//${url.hostname}:${socketPort}`;
}
