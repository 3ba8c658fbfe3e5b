/** A shared card named by a `vantu:` link. */
export interface SchemeRequest {
  name: string;
}

/**
 * Reads the share name of a `vantu:` link. The query is split by hand, without percent-decoding,
 * so the name reaches the service exactly as written; the last `name` wins.
 */
export function parseSchemeUrl(text: string): SchemeRequest | undefined {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return undefined;
  }
  if (!url.protocol.startsWith('vantu')) return undefined;
  let name: string | undefined;
  for (const pair of url.search.replace(/^\?/, '').split('&')) {
    const [key, value] = pair.split('=');
    if (key === 'name') name = value;
  }
  return name ? { name } : undefined;
}

/** The only link form the interface hands out for a shared card. */
export function buildUnishareLink(name: string): string {
  return `vantu://unishare?name=${name}`;
}

/** The reader address of a card inside the desktop window. */
export function buildCardUrl(id: string, markId?: string, markMax?: boolean): string {
  let url = `${window.location.origin}/card?id=${id}`;
  if (markId) url += `&mark=${markId}`;
  if (markMax) url += '&mark-max=true';
  return url;
}
