import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { apiBaseURL, setupRequestClient } from '../client';
import { clearToasts, fakeService } from '../test/api';
import { appEvents } from './appEvents';
import {
  buildCardUrl,
  buildUnishareLink,
  handleSchemeRequest,
  parseSchemeUrl,
  startSchemeLinkHandling,
} from './schemeLinks';

describe('parseSchemeUrl', () => {
  it.each([
    ['vantu://unishare?name=abc', { name: 'abc' }],
    ['vantu://unishare?name=a%20b', { name: 'a%20b' }],
    ["vantu://unishare?name=a%20b'c", { name: "a%20b'c" }],
    ['vantu://anything/else?x=1&name=first&name=last', { name: 'last' }],
    ['vantu-dev://unishare?name=x', { name: 'x' }],
    ['vantu://unishare?name=', undefined],
    ['vantu://unishare?other=1', undefined],
    ['https://unishare?name=abc', undefined],
    ['not a url', undefined],
    ['', undefined],
  ])('%j', (text, expected) => {
    expect(parseSchemeUrl(text)).toEqual(expected);
  });
});

describe('link builders', () => {
  it('makes the share link and reader addresses', () => {
    expect(buildUnishareLink('a%20b')).toBe('vantu://unishare?name=a%20b');
    expect(buildCardUrl('c1')).toBe(`${window.location.origin}/card?id=c1`);
    expect(buildCardUrl('c1', 'm1')).toBe(`${window.location.origin}/card?id=c1&mark=m1`);
    expect(buildCardUrl('c1', 'm1', true)).toBe(
      `${window.location.origin}/card?id=c1&mark=m1&mark-max=true`,
    );
  });
});

describe('handleSchemeRequest', () => {
  const collected = { userSearchEngineID: 'card-9', title: 'Shared' };

  beforeAll(() => {
    setupRequestClient({ baseURL: apiBaseURL(), interceptLink: () => {} });
  });
  afterEach(() => {
    appEvents.all.clear();
    clearToasts();
    vi.unstubAllGlobals();
  });

  function listen() {
    const seen: Array<[string, unknown]> = [];
    appEvents.on('*', (type, payload) => seen.push([type, payload]));
    return seen;
  }

  it('collects the named share and opens it in the reader over the list', async () => {
    const sent = fakeService(() => ({
      body: { code: 200, message: '', data: { collection: collected, markId: 'm5' } },
    }));
    const seen = listen();
    await handleSchemeRequest('vantu://unishare?name=a%20b');
    expect(sent.map((r) => [r.method, new URL(r.url).pathname, r.body])).toEqual([
      ['POST', '/c/api/unishare/collect', 'name=a%2520b'],
    ]);
    expect(seen).toEqual([
      ['CollectBookmark', collected],
      ['OpenReader', `${window.location.origin}/card?id=card-9&mark=m5`],
    ]);
  });

  it.each([
    [
      'not a vantu link',
      'https://x.example/?name=a',
      () => ({ body: { code: 200, data: { collection: collected } } }),
    ],
    [
      'already collected',
      'vantu://unishare?name=a',
      () => ({ body: { code: -3096, message: 'collected', data: null } }),
    ],
    [
      'unknown share',
      'vantu://unishare?name=a',
      () => ({ body: { code: 200, message: '', data: {} } }),
    ],
    ['service unreachable', 'vantu://unishare?name=a', () => ({ status: 502 })],
  ])('opens nothing when %s', async (_, link, answer) => {
    fakeService(answer);
    const seen = listen();
    await handleSchemeRequest(link);
    expect(seen).toEqual([]);
  });

  it('handles the start-up link once and each later link, raising the window', async () => {
    const sent = fakeService(() => ({ body: { code: -3096, message: '', data: null } }));
    const events = new Map<string, (payload: unknown) => void>();
    const calls: string[] = [];
    window.__VANTU_HOST__ = {
      call: async (op) => void calls.push(op),
      listen: (event, listener) => (events.set(event, listener), () => events.delete(event)),
    };
    window.urlSchemeRequest = 'vantu://unishare?name=first';
    let sessionAdopted = () => {};
    const stop = startSchemeLinkHandling(new Promise((resolve) => (sessionAdopted = resolve)));
    events.get('scheme-request-received')!('vantu://unishare?name=second');
    events.get('scheme-request-received')!('');
    await vi.waitFor(() => expect(sent).toHaveLength(1));
    // The start-up link waits for the session the gate adopts; later links need not.
    expect(sent.map((r) => r.body)).toEqual(['name=second']);
    sessionAdopted();
    await vi.waitFor(() => expect(sent).toHaveLength(2));
    expect(sent[1].body).toBe('name=first');
    expect(calls).toEqual(['window.setFocus', 'window.setFocus']);
    stop();
    expect(events.size).toBe(0);
    delete window.__VANTU_HOST__;
    delete window.urlSchemeRequest;
  });
});
