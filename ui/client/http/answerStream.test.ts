import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../presentation/i18n/translate';
import { createAnswerStream, textOfPayload } from './answerStream';
import { StreamError } from './errors';

beforeAll(() => setLanguage('en'));
afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

type Chunk = string | number[] | Error;

const chunk = (content: string) =>
  `data: ${JSON.stringify({ model: 'gpt-3.5-turbo', choices: [{ delta: { content } }] })}\n\n`;

/** A reply whose body arrives in the given chunks; an Error chunk drops the connection there. */
function streamReply(chunks: Chunk[], init: ResponseInit = {}): Response {
  const encoder = new TextEncoder();
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      for (const piece of chunks) {
        if (piece instanceof Error) {
          controller.error(piece);
          return;
        }
        controller.enqueue(
          typeof piece === 'string' ? encoder.encode(piece) : new Uint8Array(piece),
        );
      }
      controller.close();
    },
  });
  return new Response(body, {
    status: 200,
    headers: { 'Content-Type': 'text/event-stream' },
    ...init,
  });
}

interface Outcome {
  opened: boolean;
  text: string;
  closed: string[];
  error?: StreamError | Error;
}

/** Runs one stream to its end and reports what the callbacks saw. */
function run(reply: () => Response | Promise<Response>): Promise<Outcome> {
  vi.stubGlobal('fetch', vi.fn(reply));
  return new Promise((resolve) => {
    const outcome: Outcome = { opened: false, text: '', closed: [] };
    createAnswerStream(
      '/ai/ask',
      { collectId: '1', question: 'q' },
      { baseURL: 'http://svc/c/api' },
    )
      .onOpen(() => {
        outcome.opened = true;
      })
      .onClose((reason) => {
        outcome.closed.push(reason);
        resolve(outcome);
      })
      .onError((error) => {
        outcome.error = error;
        resolve(outcome);
      })
      .subscribe((message) => {
        outcome.text += message.data ?? '';
      });
  });
}

describe('answer stream framing', () => {
  const e = [0xc3, 0xa9]; // "é"
  it.each<[string, Chunk[], string]>([
    ['whole events', [chunk('Hi'), chunk(' there'), 'data: [DONE]\n\n'], 'Hi there'],
    [
      'a chunk split mid-line',
      ['data: {"model":"m","choi', 'ces":[{"delta":{"content":"ok"}}]}\n', '\ndata: [DONE]\n\n'],
      'ok',
    ],
    [
      'a chunk split mid-character',
      [
        'data: {"model":"m","choices":[{"delta":{"content":"caf',
        [e[0]],
        [e[1], ...new TextEncoder().encode('"}}]}\n\ndata: [DONE]\n\n')],
      ],
      'café',
    ],
    ['comments', [': keep-alive\n\n', chunk('a'), ':\n', 'data: [DONE]\n\n'], 'a'],
    [
      'data over two lines, joined with a line break',
      ['data: {"model":"m",\ndata: "choices":[{"delta":{"content":"x"}}]}\n\ndata: [DONE]\n\n'],
      'x',
    ],
    ['retry and id fields', ['retry: 3000\nid: 7\n', chunk('r'), 'data: [DONE]\n\n'], 'r'],
    [
      'CR and CRLF line ends',
      ['data: [PART]\r\rdata: [POINTS]\r\n\r\ndata: [DONE]\r\n\r\n'],
      '\n...',
    ],
    ['no space after the colon', [chunk('b'), 'data:[DONE]\n\n'], 'b'],
    ['events after the end are not read', [chunk('a'), 'data: [DONE]\n\n', chunk('b')], 'a'],
  ])('%s', async (_, chunks, text) => {
    const outcome = await run(() => streamReply(chunks));
    expect(outcome).toEqual({ opened: true, text, closed: ['stream closed'] });
  });

  it.each<[string, Chunk[], Partial<StreamError>]>([
    [
      'an error event',
      [chunk('a'), 'event: error\ndata: {"code":-3090,"message":"upstream"}\n\n'],
      { message: 'OpenAI error, please try again later', code: -3090, isKnown: true },
    ],
    ['a dropped connection', [chunk('a'), new Error('reset')], { message: 'reset' }],
    [
      'an end without the end marker',
      [chunk('a')],
      { message: 'stream error', code: 0, isKnown: false },
    ],
  ])('%s fails the stream', async (_, chunks, error) => {
    const outcome = await run(() => streamReply(chunks));
    expect(outcome.closed).toEqual([]);
    expect(outcome.error).toMatchObject(error);
  });
});

describe('answer stream replies that are not a stream', () => {
  const json = (status: number, body: unknown) =>
    new Response(JSON.stringify(body), {
      status,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
    });
  it.each<[string, () => Response, { message: string; code: number; isKnown: boolean }]>([
    [
      'an envelope error in a 200 reply',
      () => json(200, { code: -3090, message: 'x' }),
      { message: 'OpenAI error, please try again later', code: -3090, isKnown: true },
    ],
    [
      'an unknown code keeps the service text',
      () => json(200, { code: 404, message: 'Nothing in this text answers the question' }),
      { message: 'Nothing in this text answers the question', code: 404, isKnown: true },
    ],
    [
      'a 404',
      () => new Response('', { status: 404 }),
      { message: 'stream error', code: 0, isKnown: false },
    ],
    [
      'a 500 with an envelope',
      () => json(500, { code: -1050, message: 'x' }),
      { message: 'Short content. Failed to process', code: -1050, isKnown: true },
    ],
    [
      'a 503 without one',
      () => new Response('busy', { status: 503 }),
      {
        message:
          'Service Unavailable. The server is temporarily unable to service your request due to capacity problems or maintenance downtime.',
        code: 0,
        isKnown: false,
      },
    ],
  ])('%s', async (_, reply, error) => {
    const outcome = await run(reply);
    expect(outcome.error).toBeInstanceOf(StreamError);
    expect(outcome.error).toMatchObject(error);
  });

  it('reads a 429 reply as a stream', async () => {
    const outcome = await run(() => streamReply([chunk('z'), 'data: [DONE]\n\n'], { status: 429 }));
    expect(outcome.text).toBe('z');
  });
});

describe('answer stream requests and life', () => {
  it('posts the form with the token and stream headers, and resends the last event id on retry', async () => {
    localStorage.setItem('token', 'tok');
    const sent: RequestInit[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn((_url: string, init: RequestInit) => {
        sent.push(init);
        return Promise.resolve(streamReply(['id: 42\n', chunk('a'), 'data: [DONE]\n\n']));
      }),
    );
    const stream = createAnswerStream(
      '/ai/ask',
      { context: 'a b', question: 'why?' },
      { baseURL: 'http://svc/c/api' },
    );
    await new Promise<void>((resolve) => stream.onClose(() => resolve()).subscribe(() => {}));
    stream.retry();
    await vi.waitFor(() => expect(sent).toHaveLength(2));
    expect(sent[0].body).toBe('context=a%20b&question=why%3F');
    expect(sent[0].headers).toMatchObject({
      Authorization: 'tok',
      'Content-Type': 'application/x-www-form-urlencoded',
      accept: 'text/event-stream',
    });
    expect(sent[0].headers).not.toHaveProperty('last-event-id');
    expect(sent[1].headers).toMatchObject({ 'last-event-id': '42' });
    stream.stop();
  });

  it('closes once with "aborted" when stopped, and a later stop does nothing', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn(
        (_url: string, init: RequestInit) =>
          new Promise((_, reject) =>
            init.signal?.addEventListener('abort', () =>
              reject(new DOMException('aborted', 'AbortError')),
            ),
          ),
      ),
    );
    const closed: string[] = [];
    const errors: unknown[] = [];
    const stream = createAnswerStream('/ai/ask', {}, { baseURL: 'http://svc/c/api' })
      .onClose((reason) => closed.push(reason))
      .onError((error) => errors.push(error));
    stream.subscribe(() => {});
    stream.stop();
    await new Promise((resolve) => setTimeout(resolve, 10));
    stream.stop();
    expect(closed).toEqual(['aborted']);
    expect(errors).toEqual([]);
  });
});

describe('textOfPayload', () => {
  it.each<[string, string | null]>([
    ['[DONE]', null],
    ['', ''],
    ['{"model":"gpt-3.5-turbo","choices":[{"delta":{}}]}', ''],
    ['{"model":"text-davinci-003","choices":[{"text":"a"},{"text":"b"}]}', 'ab'],
    [
      '{"model":"gpt-4","choices":[{"delta":{"content":"a"}},{"delta":{"content":null}},{"delta":{"content":"c"}}]}',
      'ac',
    ],
  ])('%s', (data, text) => {
    expect(textOfPayload(data)).toBe(text);
  });
});
