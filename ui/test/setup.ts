// Every test starts from empty stores, as a fresh window would.
import { afterEach } from 'vitest';
import { queryClient } from '../model/queryCache';

afterEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  queryClient.clear();
});

// jsdom's Blob has no arrayBuffer(); the web view's does. Read through FileReader instead.
if (!Blob.prototype.arrayBuffer) {
  Blob.prototype.arrayBuffer = function (this: Blob) {
    return new Promise<ArrayBuffer>((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result as ArrayBuffer);
      reader.onerror = () => reject(reader.error);
      reader.readAsArrayBuffer(this);
    });
  };
}
