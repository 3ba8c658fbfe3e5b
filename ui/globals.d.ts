/** Values the desktop host hands to the page before any page script runs. */
interface VantuRuntime {
  /** Replaces the service origin of the build, e.g. "http://127.0.0.1:8123". */
  serviceOrigin?: string;
  /** Replaces the event socket's origin of the build, e.g. "http://127.0.0.1:8124". */
  socketOrigin?: string;
}

/** The desktop host's entry, present only in the interface's own pages inside the desktop app. */
interface VantuHost {
  /** One call to the host; rejects with the host's reason when it refuses. */
  call(op: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Subscribes to a host event; returns the unsubscribe function. */
  listen(event: string, listener: (payload: unknown) => void): () => void;
}

interface Window {
  __VANTU_HOST__?: VantuHost;
  __VANTU_RUNTIME__?: VantuRuntime;
  /** The `vantu:` link the host was launched with. */
  urlSchemeRequest?: string;
}
