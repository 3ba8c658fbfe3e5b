/** How endpoint modules write list and structured values into query strings and form fields. */

/** A list as one field: its elements joined with ","; no list leaves the field out. */
export function joined(list: readonly (string | number)[] | undefined): string | undefined {
  return list?.join(',');
}

/** A structured value as JSON text inside one field; no value leaves the field out. */
export function jsonText(value: unknown): string | undefined {
  return value === undefined ? undefined : JSON.stringify(value);
}

/** The `searchEngines` field: the JSON text of [{userSearchEngineID}] for the given cards. */
export function searchEngines(cardIds: readonly string[]): string {
  return JSON.stringify(cardIds.map((userSearchEngineID) => ({ userSearchEngineID })));
}

/** An id placed in a path, encoded so that it always stays one path segment. */
export function segment(id: string): string {
  return encodeURIComponent(id);
}
