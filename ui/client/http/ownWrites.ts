/**
 * Replies to this window's own writes (POSTs). The change poll listens, so that what this window
 * changed is not taken for a change made elsewhere.
 */
type Listener = (accepted: boolean) => void;

const listeners = new Set<Listener>();

/** Subscribes to the outcome of this window's writes; returns the unsubscribe function. */
export function onOwnWrite(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Called by the request clients for every POST reply: whether the service accepted it. */
export function announceOwnWrite(accepted: boolean): void {
  for (const listener of listeners) listener(accepted);
}
