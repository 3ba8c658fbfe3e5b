// Starts `vantu-service serve` as a child process and reads the two addresses it prints: the
// HTTP origin, then the event socket's. Plain JavaScript: the interface's TypeScript project
// carries no Node typings.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { clearTimeout, setTimeout } from 'node:timers';
import { URL } from 'node:url';

const START_LIMIT_MS = 15_000;
// A service that has not ended this long after SIGTERM is killed, and the run fails on it.
const STOP_LIMIT_MS = 15_000;
// The service logs every request on stderr; only the tail is kept, to explain a failed start.
const LOG_TAIL = 4_000;

/** Resolves with the first two lines the service prints, or rejects with its log. */
function boundAddresses(child, logTail) {
  return new Promise((resolve, reject) => {
    const lines = [];
    const timer = setTimeout(() => {
      reject(
        new Error(`vantu-service printed no addresses within ${START_LIMIT_MS} ms\n${logTail()}`),
      );
    }, START_LIMIT_MS);
    const settle = (action) => (value) => {
      clearTimeout(timer);
      action(value);
    };
    const input = createInterface({ input: child.stdout });
    input.on('line', (line) => {
      lines.push(line);
      if (lines.length === 2) settle(resolve)(lines);
    });
    child.once('error', settle(reject));
    child.once('exit', (code) =>
      settle(reject)(new Error(`vantu-service exited with ${code} before listening\n${logTail()}`)),
    );
  });
}

/**
 * Starts the program serving `data`; `extra` are further `serve` arguments. Resolves with its
 * origins and `stop`, which ends it and waits for the end.
 */
export async function startService(program, data, extra = []) {
  const child = spawn(program, ['serve', '--data', data, ...extra], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  child.stderr.on('data', (chunk) => {
    log = (log + chunk).slice(-LOG_TAIL);
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const stop = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    child.kill('SIGTERM');
    let timer;
    const late = new Promise((resolve) => {
      timer = setTimeout(() => resolve('late'), STOP_LIMIT_MS);
    });
    const outcome = await Promise.race([exited, late]);
    clearTimeout(timer);
    if (outcome !== 'late') return;
    child.kill('SIGKILL');
    await exited;
    throw new Error(`vantu-service did not end within ${STOP_LIMIT_MS} ms of SIGTERM\n${log}`);
  };
  try {
    const [http, socket] = await boundAddresses(child, () => log);
    return { origin: new URL(http).origin, socketOrigin: new URL(socket).origin, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

/** A fresh data directory for a service of a test's own; `remove` deletes it. */
export function scratchDataDir() {
  const path = mkdtempSync(join(tmpdir(), 'vantu-contract-own-'));
  return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}
