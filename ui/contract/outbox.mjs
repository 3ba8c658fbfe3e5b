import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

/** The newest verification code the service wrote to its outbox for this address, if any. */
export function lastCode(data, address) {
  const folder = join(data, 'outbox');
  // Letters are named by their time first, so the last one for the address is the newest.
  const letters = readdirSync(folder)
    .sort()
    .map((name) => readFileSync(join(folder, name), 'utf8'))
    .filter((text) => text.startsWith(`To: ${address}\n`));
  return /verification code is (\d+)/.exec(letters.at(-1) ?? '')?.[1];
}
