/** Standard Base64 of a value's JSON text, over its UTF-8 bytes (provider states, cover addresses). */
export function base64JSON(value: unknown): string {
  const bytes = new TextEncoder().encode(JSON.stringify(value));
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary);
}
