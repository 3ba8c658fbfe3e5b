import { useEffect, useState } from 'react';

/**
 * A media address the page can play. WebKitGTK's media player cannot read the desktop app's own
 * scheme (it fails with "not supported"), while it plays the same bytes from a blob address; pages
 * served over http(s) use the address as it is.
 */
export function usePlayableAddress(address: string): string | undefined {
  const direct = /^https?:$/.test(window.location.protocol);
  const [blobAddress, setBlobAddress] = useState<string>();
  useEffect(() => {
    if (direct) return;
    let created: string | undefined;
    let live = true;
    fetch(address)
      .then((reply) => (reply.ok ? reply.blob() : Promise.reject(new Error(String(reply.status)))))
      .then((blob) => {
        if (!live) return;
        created = URL.createObjectURL(blob);
        setBlobAddress(created);
      })
      .catch(() => undefined);
    return () => {
      live = false;
      if (created) URL.revokeObjectURL(created);
    };
  }, [address, direct]);
  return direct ? address : blobAddress;
}
