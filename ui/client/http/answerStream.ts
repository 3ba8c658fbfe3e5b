import { createParser, type EventSourceMessage } from 'eventsource-parser';
import { apiBaseURL } from '../environment';
import { encodeForm } from './encode';
import { StreamError } from './errors';
import { joinURL } from './intercept';
import { readToken } from './session';
import { envelopeTablesOf } from './tables';

/** One piece of a streamed answer: a single character, or the end marker (`data` null). */
export interface StreamMessage {
  data: string | null;
  isDone: boolean;
  isPart: boolean;
  isMore: boolean;
  event: EventSourceMessage | null;
}

export interface AnswerStreamOptions {
  headers?: Record<string, string>;
  /** Replaces the API base URL. */
  baseURL?: string;
}

type DataCallback = (message: StreamMessage) => void;

/** The handle `streamClient.stream` makes; nothing is sent before `subscribe`. */
export interface AnswerStream {
  onOpen(fn: (status: 'stream connected') => void): AnswerStream;
  onClose(fn: (reason: 'stream closed' | 'aborted') => void): AnswerStream;
  onError(fn: (error: StreamError | Error) => void): AnswerStream;
  onData(fn: DataCallback): void;
  subscribe(fn: DataCallback): void;
  stop(): void;
  retry(): void;
}

/** One character per tick, so bursts still read at an even pace. */
export const PACING_MS = 20;

const DAVINCI = 'text-davinci-003';

interface CompletionChunk {
  model?: string;
  choices?: { text?: string; delta?: { content?: string | null } }[];
}

/** The answer text an event's payload adds ("" for none), or null for the end of the answer. */
export function textOfPayload(data: string): string | null {
  if (data === '[DONE]') return null;
  if (data === '[PART]') return '\n';
  if (data === '[POINTS]') return '...';
  if (!data) return '';
  const chunk = JSON.parse(data) as CompletionChunk;
  const choices = chunk.choices ?? [];
  return chunk.model === DAVINCI
    ? choices.map((choice) => choice.text ?? '').join('')
    : choices.map((choice) => choice.delta?.content ?? '').join('');
}

/** The text for an envelope code: warning table, error table, then the service's own message. */
function envelopeError(envelope: { code?: unknown; message?: unknown }): StreamError {
  const code = typeof envelope.code === 'number' ? envelope.code : 0;
  const tables = envelopeTablesOf();
  const text = tables.warning.get(code) ?? tables.error.get(code) ?? String(envelope.message ?? '');
  return new StreamError(text, code, true);
}

async function failedReply(response: Response): Promise<StreamError> {
  const statusText = envelopeTablesOf().status.get(response.status);
  if (response.status < 500) return new StreamError(statusText ?? 'stream error');
  try {
    return envelopeError((await response.json()) as { code?: unknown; message?: unknown });
  } catch {
    return new StreamError(statusText ?? 'server error');
  }
}

const isJson = (response: Response) =>
  (response.headers.get('Content-Type') ?? '').split(';')[0].trim() === 'application/json';

/** Makes an answer stream for a POST of `body` to `path`. */
export function createAnswerStream(
  path: string,
  body: Record<string, unknown>,
  options: AnswerStreamOptions = {},
): AnswerStream {
  const queue: StreamMessage[] = [];
  let timer: ReturnType<typeof setInterval> | undefined;
  let controller: AbortController | undefined;
  let lastEventId: string | undefined;
  let ended = true;
  let dataCallback: DataCallback | undefined;
  let openCallback: ((status: 'stream connected') => void) | undefined;
  let closeCallback: ((reason: 'stream closed' | 'aborted') => void) | undefined;
  let errorCallback: ((error: StreamError | Error) => void) | undefined;

  function stopTimer() {
    if (timer !== undefined) clearInterval(timer);
    timer = undefined;
  }

  // Each run ends once, whichever way: the end marker, an abort or a failure.
  function end(outcome: { close: 'stream closed' | 'aborted' } | { error: StreamError | Error }) {
    if (ended) return;
    ended = true;
    stopTimer();
    controller?.abort();
    queue.length = 0;
    if ('close' in outcome) closeCallback?.(outcome.close);
    else errorCallback?.(outcome.error);
  }

  function tick() {
    const message = queue.shift();
    if (!message) return;
    if (message.isDone) end({ close: 'stream closed' });
    else dataCallback?.(message);
  }

  function enqueue(event: EventSourceMessage) {
    if (event.event === 'error') throw envelopeError(JSON.parse(event.data) as object);
    const text = textOfPayload(event.data);
    if (text === null) {
      queue.push({ data: null, isDone: true, isPart: false, isMore: false, event });
      return;
    }
    const isPart = event.data === '[PART]';
    const isMore = event.data === '[POINTS]';
    for (const character of Array.from(text)) {
      queue.push({ data: character, isDone: false, isPart, isMore, event });
    }
  }

  async function run(signal: AbortSignal) {
    const headers: Record<string, string> = {};
    const token = readToken();
    if (token) headers.Authorization = token;
    Object.assign(headers, options.headers, {
      'Content-Type': 'application/x-www-form-urlencoded',
      Accept: '*/*',
      accept: 'text/event-stream',
    });
    if (lastEventId !== undefined) headers['last-event-id'] = lastEventId;
    const response = await fetch(joinURL(options.baseURL ?? apiBaseURL(), path), {
      method: 'POST',
      headers,
      body: encodeForm(body),
      credentials: 'omit',
      signal,
    });
    if (response.status >= 500) throw await failedReply(response);
    if (response.status >= 400 && response.status !== 429) throw await failedReply(response);
    if (response.ok) {
      openCallback?.('stream connected');
      if (isJson(response)) {
        const envelope = (await response.json()) as { code?: unknown; message?: unknown };
        if (typeof envelope.code === 'number' && envelope.code !== 0) throw envelopeError(envelope);
        // An envelope without an error holds no answer: the stream is simply over.
        queue.push({ data: null, isDone: true, isPart: false, isMore: false, event: null });
        timer ??= setInterval(tick, PACING_MS);
        return;
      }
    }
    timer ??= setInterval(tick, PACING_MS);
    let done = false;
    const parser = createParser({
      onEvent(event) {
        if (event.id !== undefined) lastEventId = event.id;
        if (done) return;
        enqueue(event);
        done = queue.at(-1)?.isDone ?? false;
      },
    });
    const reader = response.body?.getReader();
    const decoder = new TextDecoder();
    while (reader && !done) {
      const { value, done: finished } = await reader.read();
      if (finished) break;
      parser.feed(decoder.decode(value, { stream: true }));
    }
    if (!done) throw new StreamError('stream error');
  }

  const handle: AnswerStream = {
    onOpen(fn) {
      openCallback = fn;
      return handle;
    },
    onClose(fn) {
      closeCallback = fn;
      return handle;
    },
    onError(fn) {
      errorCallback = fn;
      return handle;
    },
    onData(fn) {
      dataCallback = fn;
    },
    subscribe(fn) {
      dataCallback = fn;
      const own = new AbortController();
      controller = own;
      ended = false;
      run(own.signal).catch((error: unknown) => {
        if (controller !== own) return;
        if (own.signal.aborted) end({ close: 'aborted' });
        else end({ error: error instanceof Error ? error : new Error(String(error)) });
      });
    },
    stop() {
      if (ended) {
        stopTimer();
        return;
      }
      end({ close: 'aborted' });
    },
    retry() {
      handle.stop();
      if (dataCallback) handle.subscribe(dataCallback);
    },
  };
  return handle;
}
