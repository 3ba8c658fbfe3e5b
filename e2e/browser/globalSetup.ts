import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { serveAssets } from './staticServer';

const START_LIMIT_MS = 15_000;
// The service logs every request on stderr; only the tail is kept, to explain a failed start.
const LOG_TAIL = 4_000;

function required(name: string, example: string): string {
  const value = process.env[name];
  if (!value) {
    throw new Error(
      `Set ${name} to ${example}, e.g. VANTU_SERVICE=../build/service/vantu-service ` +
        'VANTU_ASSETS=../assets npm run test:browser',
    );
  }
  if (!existsSync(value)) throw new Error(`${name}=${value} does not exist`);
  return value;
}

/** Resolves with the two lines the service prints (its HTTP and socket origins), or rejects. */
function boundAddresses(child: ChildProcess, logTail: () => string): Promise<string[]> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(
      () =>
        reject(new Error(`vantu-service printed no address in ${START_LIMIT_MS} ms\n${logTail()}`)),
      START_LIMIT_MS,
    );
    const settle =
      <T>(action: (value: T) => void) =>
      (value: T) => {
        clearTimeout(timer);
        action(value);
      };
    const lines: string[] = [];
    createInterface({ input: child.stdout! }).on('line', (line) => {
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
 * One service with a fresh data folder and one static server for the built interface, for the
 * whole run. Workers learn the addresses through the environment.
 */
export default async function globalSetup(): Promise<() => Promise<void>> {
  const program = required('VANTU_SERVICE', 'the vantu-service program');
  const assets = required('VANTU_ASSETS', 'the built interface folder');
  if (!existsSync(join(assets, 'index.html'))) {
    throw new Error(`VANTU_ASSETS=${assets} has no index.html; run "npm run build" in ui/`);
  }

  const data = mkdtempSync(join(tmpdir(), 'vantu-browser-'));
  // Pages that tests save are served on loopback, which a server deployment refuses to fetch.
  const child = spawn(
    program,
    ['serve', '--data', data, '--listen', '127.0.0.1:0', '--fetch-internal'],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let log = '';
  child.stderr!.on('data', (chunk) => {
    log = (log + chunk).slice(-LOG_TAIL);
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const stopService = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    await exited;
    rmSync(data, { recursive: true, force: true });
  };

  let serviceOrigin: string;
  let socketOrigin: string;
  try {
    const [http, socket] = await boundAddresses(child, () => log);
    serviceOrigin = new URL(http).origin;
    socketOrigin = new URL(socket).origin;
  } catch (error) {
    await stopService();
    throw error;
  }
  let assetsServer: Awaited<ReturnType<typeof serveAssets>>;
  try {
    assetsServer = await serveAssets(assets);
  } catch (error) {
    await stopService();
    throw error;
  }

  process.env.VANTU_E2E_SERVICE_ORIGIN = serviceOrigin;
  process.env.VANTU_E2E_SOCKET_ORIGIN = socketOrigin;
  process.env.VANTU_E2E_APP_ORIGIN = assetsServer.origin;
  process.env.VANTU_E2E_DATA = data;

  return async () => {
    await new Promise((resolve) => assetsServer.server.close(resolve));
    await stopService();
  };
}
