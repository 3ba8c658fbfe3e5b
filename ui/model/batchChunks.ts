import { isSuccess, type ApiReply } from '../client';

/** The service takes at most 1000 cards per batch request; half leaves room and shows progress. */
export const BATCH_CHUNK = 500;

/** How far a batch got: the ids the service took, and the refusal that stopped it, if any. */
export interface BatchOutcome {
  doneIds: string[];
  total: number;
  failure?: ApiReply<unknown>;
}

/** Progress of a running batch: cards done so far out of all. */
export type BatchProgress = (done: number, total: number) => void;

/**
 * Sends a batch one chunk after another (never all at once), reporting progress after each; the
 * first refused chunk stops it, so what was done before stays done and is reported.
 */
export async function inChunks(
  ids: readonly string[],
  send: (chunk: readonly string[]) => Promise<ApiReply<unknown>>,
  onProgress?: BatchProgress,
): Promise<BatchOutcome> {
  const doneIds: string[] = [];
  for (let start = 0; start < ids.length; start += BATCH_CHUNK) {
    const chunk = ids.slice(start, start + BATCH_CHUNK);
    const reply = await send(chunk).catch((error: unknown) => {
      console.error('batch request failed', error);
      return undefined;
    });
    if (!reply || !isSuccess(reply)) {
      return { doneIds, total: ids.length, failure: reply ?? ({} as ApiReply<unknown>) };
    }
    doneIds.push(...chunk);
    onProgress?.(doneIds.length, ids.length);
  }
  return { doneIds, total: ids.length };
}
