/** Values the desktop host hands to the page before any page script runs. */
interface VantuRuntime {
  /** Replaces the service origin of the build, e.g. "http://127.0.0.1:8123". */
  serviceOrigin?: string;
}

interface Window {
  __VANTU_RUNTIME__?: VantuRuntime;
  /** The `vantu:` link the host was launched with. */
  urlSchemeRequest?: string;
}
