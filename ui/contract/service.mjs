// Starts one `vantu-service` on a free loopback port with a fresh data directory for the whole
// contract run, and hands its addresses to the tests.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import process from 'node:process';
import { startService as startProgram } from './serviceProcess.mjs';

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
  let service;
  try {
    service = await startProgram(binary, data, ['--listen', '127.0.0.1:0']);
  } catch (error) {
    rmSync(data, { recursive: true, force: true });
    throw error;
  }
  project.provide('serviceOrigin', service.origin);
  project.provide('socketOrigin', service.socketOrigin);
  project.provide('serviceProgram', binary);
  project.provide('serviceData', data);
  return async () => {
    await service.stop();
    rmSync(data, { recursive: true, force: true });
  };
}
