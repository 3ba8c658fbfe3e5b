import { expect, type Page } from '@playwright/test';

/* Seeds a signed-in account's library through the service's own API, as the interface would. */

interface Envelope<T> {
  code: number;
  message?: string;
  data: T;
}

/** One API call with the account's token; fails the test on any code but 200. */
export async function api<T>(
  serviceOrigin: string,
  token: string,
  path: string,
  form?: Record<string, string> | FormData,
): Promise<T> {
  const reply = await fetch(`${serviceOrigin}/c/api${path}`, {
    method: form ? 'POST' : 'GET',
    headers: { Authorization: token },
    body: form instanceof FormData ? form : form ? new URLSearchParams(form) : undefined,
  });
  const envelope = (await reply.json()) as Envelope<T>;
  if (envelope.code !== 200) throw new Error(`${path}: ${JSON.stringify(envelope)}`);
  return envelope.data;
}

/** A card's marks as the service stores them. */
export interface StoredMark {
  markId: string;
  text: string;
  colorType: number;
  sourceType: number;
  noteText?: string | null;
}

export async function marksOf(origin: string, token: string, cardId: string): Promise<StoredMark[]> {
  const reply = await api<{ list: StoredMark[] }>(
    origin,
    token,
    `/norm/mark/list?asc=false&engineID=${encodeURIComponent(cardId)}`,
  );
  return reply.list;
}

export interface SeedCard {
  title: string;
  type?: number;
  targetURL?: string;
  description?: string;
  content?: string;
  groupId?: string;
  starTarget?: boolean;
  tags?: string[];
}

/** Saves one card; gives its id. */
export async function addCard(origin: string, token: string, card: SeedCard): Promise<string> {
  const form: Record<string, string> = {
    type: String(card.type ?? 0),
    title: card.title,
    description: card.description ?? '',
    needRefreshTitle: 'false',
  };
  if (card.targetURL) form.targetURL = card.targetURL;
  if (card.content) form.content = card.content;
  if (card.groupId) form.groupId = card.groupId;
  if (card.starTarget) form.starTarget = 'true';
  if (card.tags) {
    form.tagsStr = card.tags.join(',');
    form.isTagNames = 'true';
  }
  const saved = await api<{ userSearchEngineID: string }>(
    origin,
    token,
    '/v2/search_engine/new',
    form,
  );
  return saved.userSearchEngineID;
}

export async function addFolder(origin: string, token: string, name: string): Promise<string> {
  const folder = await api<{ groupId: string }>(origin, token, '/group/new', { groupName: name });
  return folder.groupId;
}

/** Imports `count` links (one bookmark file, written by the service in the background). */
export async function importLinks(origin: string, token: string, count: number): Promise<void> {
  const links = Array.from(
    { length: count },
    (_, i) =>
      `<DT><A HREF="https://site${i % 37}.example.org/page/${i}" ADD_DATE="${1_700_000_000 + i}">Imported page ${String(i).padStart(5, '0')}</A>\n<DD>Notes on page ${i}, kept for later reading.`,
  ).join('\n');
  const file = `<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n${links}\n</DL><p>\n`;
  const form = new FormData();
  form.append('uploadFile', new Blob([file], { type: 'text/html' }), 'bookmarks.html');
  const task = await api<{ taskId: string }>(origin, token, '/v2/bookmark/import', form);
  await expect
    .poll(
      async () => {
        const progress = await api<{ over: boolean; result: string }>(
          origin,
          token,
          `/importTask/progress?taskId=${encodeURIComponent(task.taskId)}`,
        );
        return progress.over ? progress.result : 'running';
      },
      { timeout: 60_000, intervals: [200] },
    )
    .toBe('success');
}

/** A small library with every kind of card the list draws differently. */
export async function seedVariety(origin: string, token: string): Promise<{ folderId: string }> {
  const folderId = await addFolder(origin, token, 'Reading list');
  const cards: SeedCard[] = [
    {
      title: 'A parsed article about river deltas',
      targetURL: 'https://science.example.org/rivers/deltas',
      description: 'How sediment builds land where rivers meet the sea, with maps and field notes.',
      content: '<article><p>Rivers carry sediment.</p></article>',
      tags: ['Geography', 'Reading/Books', 'Science', 'Long reads', 'Maps'],
      starTarget: true,
    },
    {
      title: 'Plain link to a coffee guide',
      targetURL: 'https://coffee.example.com/guide',
      description: 'Brewing ratios and grind sizes.',
      groupId: folderId,
    },
    { title: 'Memo: call the library', type: 2, content: 'Ask about the reading room hours.' },
    {
      title: 'Snippet from a paper on attention',
      type: 1,
      content: 'Attention is a limited resource.',
      targetURL: 'https://papers.example.edu/attention',
      tags: ['Research'],
    },
  ];
  for (const card of cards) await addCard(origin, token, card);
  return { folderId };
}

/** Signs the page in with a handed-over token; the workspace opens on the inbox. */
export async function signIn(page: Page, appOrigin: string, token: string) {
  await page.goto(`${appOrigin}/?token=${encodeURIComponent(token)}`);
  await expect(page).toHaveURL(`${appOrigin}/inbox`);
  await expect(page.getByRole('list', { name: '卡片列表' })).toBeVisible();
}

/** Opens a list route of a signed-in page and waits for the card list. */
export async function openList(page: Page, appOrigin: string, path: string) {
  await page.goto(`${appOrigin}${path}`);
  await expect(page.getByRole('list', { name: '卡片列表' })).toBeVisible();
}

/** Opens `path` signed in with `token`, in English and the given theme. */
export async function openSettings(
  page: Page,
  appOrigin: string,
  token: string,
  path: string,
  theme: 'light' | 'dark' = 'light',
) {
  await page.addInitScript((look) => {
    localStorage.setItem('vantu_language', 'en');
    localStorage.setItem('theme', look);
  }, theme);
  await page.goto(`${appOrigin}/?token=${encodeURIComponent(token)}`);
  await expect(page).toHaveURL(`${appOrigin}/inbox`);
  if (path !== '/inbox') await page.goto(`${appOrigin}${path}`);
}
