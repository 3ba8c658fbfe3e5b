import { inject } from 'vitest';

// The endpoint modules read the service origin from the host's hand-over once, when they load,
// so it is in place before any test file imports them.
window.__VANTU_RUNTIME__ = {
  serviceOrigin: inject('serviceOrigin'),
  socketOrigin: inject('socketOrigin'),
};

declare module 'vitest' {
  export interface ProvidedContext {
    serviceOrigin: string;
    socketOrigin: string;
    serviceProgram: string;
    serviceData: string;
  }
}

// jsdom's upload progress events never carry a length (it reads none from a Blob body), so nothing
// that waits for a computable length hears of progress. Browsers end with a full-length event;
// this adds it when jsdom's upload load event has none.
const send = XMLHttpRequest.prototype.send;
XMLHttpRequest.prototype.send = function (this: XMLHttpRequest, body) {
  if (body instanceof Blob) {
    const { upload } = this;
    const size = body.size;
    upload.addEventListener('load', (event) => {
      if (event.lengthComputable) return;
      const full = { lengthComputable: true, loaded: size, total: size };
      upload.dispatchEvent(new ProgressEvent('progress', full));
    });
  }
  send.call(this, body);
};
