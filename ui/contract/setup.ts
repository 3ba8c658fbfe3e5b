import { inject } from 'vitest';

// The endpoint modules read the service origin from the host's hand-over once, when they load,
// so it is in place before any test file imports them.
window.__VANTU_RUNTIME__ = { serviceOrigin: inject('serviceOrigin') };

declare module 'vitest' {
  export interface ProvidedContext {
    serviceOrigin: string;
    serviceProgram: string;
    serviceData: string;
  }
}
