/** Percent-encodes per RFC 3986: unreserved characters stay, space becomes "%20". */
export function encodeRFC3986(text: string): string {
  return encodeURIComponent(text).replace(
    /[!'()*]/g,
    (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`,
  );
}

function pairs(key: string, value: unknown, out: string[]): void {
  if (value === undefined) return;
  if (value === null) {
    out.push(`${encodeRFC3986(key)}=`);
  } else if (Array.isArray(value)) {
    value.forEach((item, index) => pairs(`${key}[${index}]`, item, out));
  } else if (value instanceof Date) {
    out.push(`${encodeRFC3986(key)}=${encodeRFC3986(value.toISOString())}`);
  } else if (typeof value === 'object') {
    for (const [sub, item] of Object.entries(value)) pairs(`${key}[${sub}]`, item, out);
  } else {
    out.push(`${encodeRFC3986(key)}=${encodeRFC3986(String(value))}`);
  }
}

/**
 * Encodes an object as form text: keys in insertion order, booleans as words, null as "key=",
 * undefined left out, nested objects and arrays as `key[sub]` / `key[0]` with the brackets
 * percent-encoded like every other reserved character.
 */
export function encodeForm(body: Record<string, unknown> | null | undefined): string {
  const out: string[] = [];
  if (body) for (const [key, value] of Object.entries(body)) pairs(key, value, out);
  return out.join('&');
}

/** Appends encoded parameters to a URL. */
export function withQuery(url: string, params?: Record<string, unknown>): string {
  const query = encodeForm(params);
  if (!query) return url;
  return `${url}${url.includes('?') ? '&' : '?'}${query}`;
}
