// Starts one `vantu-service` on a free loopback port with a fresh data directory for the whole
// contract run, and hands its address to the tests. Plain JavaScript: the interface's TypeScript
// project carries no Node typings.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import process from 'node:process';
import { createInterface } from 'node:readline';
import { clearTimeout, setTimeout } from 'node:timers';
import { URL } from 'node:url';

const START_LIMIT_MS = 15_000;
// The service logs every request on stderr; only the tail is kept, to explain a failed start.
const LOG_TAIL = 4_000;

/** Resolves with the first line the service prints (its address), or rejects with its log. */
function boundAddress(child, logTail) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      reject(
        new Error(`vantu-service printed no address within ${START_LIMIT_MS} ms\n${logTail()}`),
      );
    }, START_LIMIT_MS);
    const settle = (action) => (value) => {
      clearTimeout(timer);
      action(value);
    };
    createInterface({ input: child.stdout }).once('line', settle(resolve));
    child.once('error', settle(reject));
    child.once('exit', (code) =>
      settle(reject)(new Error(`vantu-service exited with ${code} before listening\n${logTail()}`)),
    );
  });
}

/** @param {import('vitest/node').TestProject} project */
export default async function startService(project) {
  const binary = process.env.VANTU_SERVICE;
  if (!binary) {
    throw new Error(
      'Set VANTU_SERVICE to the vantu-service program, e.g. ' +
        'VANTU_SERVICE=../build/service/vantu-service npm run test:contract',
    );
  }
  const data = mkdtempSync(join(tmpdir(), 'vantu-contract-'));
  const child = spawn(binary, ['serve', '--data', data, '--listen', '127.0.0.1:0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  child.stderr.on('data', (chunk) => {
    log = (log + chunk).slice(-LOG_TAIL);
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  let address;
  try {
    address = new URL(await boundAddress(child, () => log)).origin;
  } catch (error) {
    child.kill('SIGTERM');
    rmSync(data, { recursive: true, force: true });
    throw error;
  }
  project.provide('serviceOrigin', address);
  project.provide('serviceProgram', binary);
  project.provide('serviceData', data);
  return async () => {
    child.kill('SIGTERM');
    await exited;
    rmSync(data, { recursive: true, force: true });
  };
}
