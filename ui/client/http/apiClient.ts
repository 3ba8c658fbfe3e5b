import { createAnswerStream } from './answerStream';
import type { ApiReply, Envelope } from './envelope';
import { createInterceptingClient, type RawRequest, type RequestOptions } from './intercept';

/** Builds an `apiClient`: resolves with the whole HTTP reply, toasting every failure code. */
export function createApiClient() {
  const { request } = createInterceptingClient('api');
  return {
    request: <T = unknown>(path: string, options?: RawRequest): Promise<ApiReply<T>> =>
      request<T>(path, options),
    get: <T = unknown>(path: string, options: RequestOptions = {}): Promise<ApiReply<T>> =>
      request<T>(path, { ...options, method: 'GET' }),
    post: <T = unknown>(
      path: string,
      body?: unknown,
      options: RequestOptions = {},
    ): Promise<ApiReply<T>> => request<T>(path, { ...options, method: 'POST', data: body }),
  };
}

/** The client almost every endpoint module uses. */
export const apiClient = createApiClient();

/** Builds a `streamClient`: resolves with the envelope, toasting only codes it knows. */
export function createStreamClient() {
  const { request } = createInterceptingClient('stream');
  return {
    get: async <T = unknown>(
      path: string,
      params?: Record<string, unknown>,
      config: RequestOptions = {},
    ): Promise<Envelope<T>> => (await request<T>(path, { ...config, method: 'GET', params })).data,
    post: async <T = unknown>(
      path: string,
      body?: unknown,
      config: RequestOptions = {},
    ): Promise<Envelope<T>> =>
      (await request<T>(path, { ...config, method: 'POST', data: body })).data,
    /** An answer streamed as server-sent events; nothing is sent before `subscribe`. */
    stream: createAnswerStream,
  };
}

/** The client of the user-info query, the change poll and the answer stream. */
export const streamClient = createStreamClient();
