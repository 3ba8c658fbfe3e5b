import { codeOf, collectUnishare } from '../client';
import { appEvents } from './appEvents';
import { desktopBridge } from './desktopBridge';

/** A shared card named by a `vantu:` link. */
export interface SchemeRequest {
  name: string;
}

/**
 * Reads the share name of a `vantu:` link. The query is split by hand, without percent-decoding,
 * so the name reaches the service exactly as written; the last `name` wins.
 */
export function parseSchemeUrl(text: string): SchemeRequest | undefined {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return undefined;
  }
  if (!url.protocol.startsWith('vantu')) return undefined;
  let name: string | undefined;
  for (const pair of url.search.replace(/^\?/, '').split('&')) {
    const [key, value] = pair.split('=');
    if (key === 'name') name = value;
  }
  return name ? { name } : undefined;
}

/** The only link form the interface hands out for a shared card. */
export function buildUnishareLink(name: string): string {
  return `vantu://unishare?name=${name}`;
}

/** The reader address of a card inside the desktop window. */
export function buildCardUrl(id: string, markId?: string, markMax?: boolean): string {
  let url = `${window.location.origin}/card?id=${id}`;
  if (markId) url += `&mark=${markId}`;
  if (markMax) url += '&mark-max=true';
  return url;
}

interface CollectedShare {
  collection?: { userSearchEngineID: string } & Record<string, unknown>;
  markId?: string;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Collects the share a `vantu:` link names into the library and opens it in the reader. A share
 * already collected (-3096) is passed over quietly; other failures are the request client's to show.
 */
export async function handleSchemeRequest(text: string): Promise<void> {
  const request = parseSchemeUrl(text);
  if (!request) return;
  const reply = await collectUnishare(request.name).catch(() => undefined);
  if (!reply || codeOf(reply) === -3096) return;
  const { collection, markId } = (reply.data?.data ?? {}) as CollectedShare;
  if (!collection) return;
  await sleep(50);
  appEvents.emit('CollectBookmark', collection);
  appEvents.emit('OpenReader', buildCardUrl(collection.userSearchEngineID, markId));
}

/**
 * Handles the link the app was started with, once, and every link a later launch hands over,
 * raising the window for each. The start-up link is read at once but collected only when
 * `sessionReady` settles: the address may carry the session the gate has yet to adopt.
 */
export function startSchemeLinkHandling(sessionReady: Promise<void>): () => void {
  const initial = window.urlSchemeRequest;
  if (initial) void sessionReady.then(() => handleSchemeRequest(initial));
  return desktopBridge.listen<string>('scheme-request-received', (text) => {
    void handleSchemeRequest(text);
    desktopBridge
      .getCurrentWindow()
      .setFocus()
      .catch(() => {});
  });
}
