import { io } from 'socket.io-client';
import { afterAll, afterEach, beforeAll, describe, expect, inject, it } from 'vitest';
import {
  CreateAPIKey,
  EVENT_SOCKET_OPTIONS,
  getAiEndpoint,
  updateAiEndpoint,
  apiBaseURL,
  askAI,
  unwrapData,
  type AnswerStream,
  type EventSocket,
} from '../client';
import { digestPassword } from '../client/accountFields';
import { addUser } from './addUser.mjs';
import { newUser, saveCard, signInAs, signInNewUser, type TestUser } from './library';
import { scratchDataDir, startService, type RunningService } from './serviceProcess.mjs';
import { setLanguage } from '../presentation/i18n/translate';

beforeAll(() => setLanguage('en'));

const sockets: EventSocket[] = [];
afterEach(() => {
  sockets.splice(0).forEach((socket) => socket.disconnect());
});

const storedToken = () => localStorage.getItem('token') ?? '';

/** A socket of its own (no shared manager), with the channel's settings. */
function connect(origin: string, auth: Record<string, unknown>): EventSocket {
  const socket: EventSocket = io(origin, { ...EVENT_SOCKET_OPTIONS, auth, forceNew: true });
  sockets.push(socket);
  return socket;
}

function connected(socket: EventSocket): Promise<void> {
  return new Promise((resolve, reject) => {
    if (socket.connected) resolve();
    socket.once('connect', () => resolve());
    socket.once('connect_error', reject);
  });
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** Saves a page through the personal API link, from outside any window. */
async function saveThroughApiLink(base: string, key: string, title: string): Promise<string> {
  const reply = await fetch(`${base}/save/${key}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ url: 'https://example.org/outside', title }),
  });
  const envelope = (await reply.json()) as { code: number; data: { userSearchEngineID: string } };
  expect(envelope.code).toBe(200);
  return envelope.data.userSearchEngineID;
}

describe('event socket', () => {
  const origin = inject('socketOrigin');

  it('tells every other session of the user about a card saved elsewhere, and no other user', async () => {
    const owner = await signInNewUser('live-owner');
    const ownerToken = storedToken();
    const key = String(await unwrapData(CreateAPIKey()));
    await signInAs(owner);
    const secondWindow = storedToken();
    const stranger = await signInNewUser('live-stranger');

    const heard = new Map<string, string[]>();
    const listen = (name: string, token: string, account: TestUser) => {
      const socket = connect(origin, { token, userId: account.id, platform: 'web' });
      heard.set(name, []);
      socket.on('cardSaved', (card) => heard.get(name)?.push(card.title));
      return connected(socket);
    };
    await Promise.all([
      listen('owner', ownerToken, owner),
      listen('second window', secondWindow, owner),
      listen('stranger', storedToken(), stranger),
    ]);

    await saveThroughApiLink(apiBaseURL(), key, 'From outside');
    await expect.poll(() => heard.get('owner')).toEqual(['From outside']);
    expect(heard.get('second window')).toEqual(['From outside']);

    // A save in the second window is news to the first only.
    localStorage.setItem('token', secondWindow);
    await saveCard({ type: 1, title: 'Written here', content: 'a memo' });
    await expect.poll(() => heard.get('owner')).toEqual(['From outside', 'Written here']);
    await pause(200);
    expect(heard.get('second window')).toEqual(['From outside']);
    expect(heard.get('stranger')).toEqual([]);
  });

  it.each([
    ['no token', () => ({ platform: 'web' }), 'Invalid Token'],
    ['an unknown token', () => ({ token: 'f'.repeat(64), platform: 'web' }), 'Token is invalid'],
    [
      'another user id beside the token',
      () => ({ token: storedToken(), userId: '999999', platform: 'web' }),
      'Token is invalid',
    ],
  ])('refuses to join with %s', async (_, auth, message) => {
    await signInNewUser('live-refused');
    const socket = connect(origin, auth());
    await expect(connected(socket)).rejects.toThrow(message);
  });

  it.each([
    ['another namespace', '40/admin,{}', '44/admin,{"message":"Invalid namespace"}'],
    ['auth that is not JSON', '40{token', '44{"data":{"code":-1006},"message":"Invalid Token"}'],
    ['a binary event', '451-["x",{"_placeholder":true,"num":0}]', 'closed'],
    ['an unknown packet type', '9', 'closed'],
    ['an empty message', '', 'closed'],
  ])('answers %s as the protocol says', async (_, packet, expected) => {
    const ws = new WebSocket(
      `${origin.replace('http', 'ws')}/socket.io/?EIO=4&transport=websocket`,
    );
    const answer = await new Promise<string>((resolve) => {
      ws.onmessage = (event) => {
        const text = String(event.data);
        if (text.startsWith('0')) ws.send(packet);
        else resolve(text);
      };
      ws.onclose = () => resolve('closed');
    });
    ws.close();
    expect(answer).toBe(expected);
  });

  it('refuses another protocol revision and another path', async () => {
    for (const address of [
      `${origin.replace('http', 'ws')}/socket.io/?EIO=3&transport=websocket`,
      `${origin.replace('http', 'ws')}/other/?EIO=4&transport=websocket`,
    ]) {
      const ws = new WebSocket(address);
      await expect(
        new Promise((resolve, reject) => {
          ws.onopen = resolve;
          ws.onerror = () => reject(new Error('refused'));
        }),
      ).rejects.toThrow('refused');
    }
  });
});

describe('event socket of a service with quick pings', () => {
  const program = inject('serviceProgram');
  let data: ReturnType<typeof scratchDataDir>;
  let service: RunningService;
  const pings = ['--socket-ping-interval', '200', '--socket-ping-timeout', '300'];

  beforeAll(async () => {
    data = scratchDataDir();
    service = await startService(program, data.path, ['--listen', '127.0.0.1:0', ...pings]);
  });
  afterAll(async () => {
    await service.stop();
    data.remove();
  });

  async function tokenOfNewUser(): Promise<{ token: string; id: string }> {
    const account = newUser('live-pings');
    const id = addUser(program, data.path, account.email, account.password);
    const reply = await fetch(`${service.origin}/c/api/v2/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams({
        userName: account.email,
        password: digestPassword(account.password),
      }),
    });
    const { data: signedIn } = (await reply.json()) as { data: { token: string } };
    return { token: signedIn.token, id };
  }

  it('keeps a client that answers its pings', async () => {
    const { token, id } = await tokenOfNewUser();
    const socket = connect(service.socketOrigin, { token, userId: id, platform: 'web' });
    await connected(socket);
    const sid = socket.id;
    let dropped = false;
    socket.on('disconnect', () => {
      dropped = true;
    });
    await pause(1500);
    expect({ dropped, sid: socket.id }).toEqual({ dropped: false, sid });
  });

  it('opens with its ping settings, pings, and drops a client that never answers', async () => {
    const ws = new WebSocket(
      `${service.socketOrigin.replace('http', 'ws')}/socket.io/?EIO=4&transport=websocket`,
    );
    const packets: string[] = [];
    const closed = new Promise<number>((resolve) => {
      const opened = Date.now();
      ws.onclose = () => resolve(Date.now() - opened);
    });
    ws.onmessage = (event) => packets.push(String(event.data));
    const lifetime = await closed;
    const open = JSON.parse(packets[0].slice(1)) as Record<string, unknown>;
    expect(packets[0][0]).toBe('0');
    expect(open).toMatchObject({ upgrades: [], pingInterval: 200, pingTimeout: 300 });
    expect(packets.slice(1)).toEqual(['2']);
    expect(lifetime).toBeGreaterThanOrEqual(450);
  });

  it('is joined again by the client after the service restarts', async () => {
    const { token, id } = await tokenOfNewUser();
    const socket = connect(service.socketOrigin, { token, userId: id, platform: 'web' });
    await connected(socket);
    const gone = new Promise((resolve) => socket.once('disconnect', resolve));
    const httpPort = new URL(service.origin).port;
    const socketPort = new URL(service.socketOrigin).port;
    await service.stop();
    await gone;
    service = await startService(program, data.path, [
      '--listen',
      `127.0.0.1:${httpPort}`,
      '--socket-port',
      socketPort,
      ...pings,
    ]);
    await new Promise<void>((resolve) => socket.once('connect', resolve));
    expect(socket.connected).toBe(true);
  }, 20_000);
});

describe('answer stream', () => {
  it('streams a quoted answer from the card, character by character', async () => {
    await signInNewUser('live-answer');
    const card = await saveCard({
      type: 0,
      targetURL: 'https://example.org/rivers',
      title: 'Rivers',
      content: '<p>Rivers carry sediment to the sea. Deltas are rich farmland.</p>',
    });
    const pieces: string[] = [];
    const stream: AnswerStream = askAI(
      { collectId: card.userSearchEngineID },
      'Where is farmland?',
    );
    const closed = await new Promise<string>((resolve, reject) => {
      stream
        .onClose(resolve)
        .onError(reject)
        .subscribe((message) => pieces.push(message.data ?? ''));
    });
    expect(closed).toBe('stream closed');
    expect(pieces.join('')).toBe('[1] “Deltas are rich farmland.” (¶ 1)');
    expect(pieces.every((piece) => Array.from(piece).length === 1)).toBe(true);
  });

  it('fails with the known text when the card has nothing to answer from', async () => {
    await signInNewUser('live-empty');
    // A loopback address the service will not fetch: the card stays without text.
    const card = await saveCard({ type: 0, targetURL: 'http://127.0.0.1:9/empty', title: 'Empty' });
    const error = await new Promise((resolve) => {
      askAI({ collectId: card.userSearchEngineID }, 'why?')
        .onError(resolve)
        .subscribe(() => undefined);
    });
    expect(error).toMatchObject({
      code: -1050,
      isKnown: true,
      message: 'Short content. Failed to process',
    });
  });

  it('keeps an endpoint setting without ever reading its key back', async () => {
    await signInNewUser('live-endpoint');
    const address = 'http://127.0.0.1:9/v1';
    await unwrapData(updateAiEndpoint({ address, model: 'local-model', apiKey: 'sk-contract' }));
    expect(await unwrapData(getAiEndpoint())).toEqual({
      address,
      model: 'local-model',
      hasKey: true,
    });
    await unwrapData(updateAiEndpoint({ address: '' }));
    expect(await unwrapData(getAiEndpoint())).toBeNull();
  });
});
