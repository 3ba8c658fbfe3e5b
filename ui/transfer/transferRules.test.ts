import { describe, expect, it } from 'vitest';
import { BookmarkType } from '../model/enums';
import { readableBlob } from '../test/blobs';
import type { Card } from '../model/wire';
import {
  contentWire,
  copyRequest,
  exportable,
  exportFileName,
  exportKind,
  isFailureReply,
  linkText,
  listLabelOf,
  type LinkForm,
} from './transferRules';

const BASE = 'https://vantu.example/my';

const card = (fields: Partial<Card>) =>
  ({
    userSearchEngineID: 'c1',
    type: BookmarkType.Website,
    title: '',
    targetURL: '',
    ...fields,
  }) as Card;

const linked = card({ userSearchEngineID: '11', title: 'Tides', targetURL: 'https://a.example/t' });
const memo = card({ userSearchEngineID: '12', title: 'Call', type: BookmarkType.Note });
const untitled = card({
  userSearchEngineID: '13',
  title: undefined,
  targetURL: 'https://b.example/',
});

describe('copied link forms', () => {
  it.each<[LinkForm, Card[], string]>([
    ['text', [linked, memo, untitled], 'https://a.example/t\nhttps://b.example/'],
    ['markdown', [linked, memo, untitled], '[Tides](https://a.example/t)\n[](https://b.example/)'],
    ['markdown', [memo], ''],
    ['vantu', [linked, memo], `${BASE}/card?id=11\n${BASE}/card?id=12`],
    ['vantu_markdown', [memo, untitled], `[Call](${BASE}/card?id=12)\n[](${BASE}/card?id=13)`],
  ])('%s of %#', (form, cards, text) => {
    expect(linkText(cards, form, BASE)).toBe(text);
  });
});

describe('what the menus ask for', () => {
  it.each([
    ['url', { links: 'text' }],
    ['markdown-link', { links: 'markdown' }],
    ['vantu-link', { links: 'vantu' }],
    ['vantu-markdown-link', { links: 'vantu_markdown' }],
    ['text', { content: 'text' }],
    ['markdown', { content: 'markdown' }],
    ['html', { content: 'html' }],
    ['snapshot-html', { content: 'html_snapshot' }],
  ] as const)('copy %s', (form, request) => {
    expect(copyRequest(form)).toEqual(request);
  });

  it.each([
    ['txt', 'text', { type: 'text', snap: false }],
    ['markdown', 'markdown', { type: 'md', snap: false }],
    ['html', 'html', { type: 'html', snap: false }],
    ['pdf', 'pdf', { type: 'pdf', snap: false }],
    ['snapshot-html', 'html_snapshot', { type: 'html', snap: true }],
  ] as const)('export %s is %s on the wire as %j', (form, kind, wire) => {
    expect(exportKind(form)).toBe(kind);
    expect(contentWire(kind)).toEqual(wire);
  });
});

describe('cards an export sends', () => {
  const article = card({ userSearchEngineID: 'a', content: '<p>x</p>' });
  const listRow = card({ userSearchEngineID: 'r', hasContent: true } as Partial<Card>);
  const linkOnly = card({ userSearchEngineID: 'l' });
  const snapshot = card({ userSearchEngineID: 's', archiveName: 'archive/s.html' });
  const loading = card({ userSearchEngineID: 'p', archiveName: 'archive/loading.html' });
  const failed = card({ userSearchEngineID: 'f', archiveName: 'archive/fail.html' });
  const all = [article, listRow, linkOnly, snapshot, loading, failed, memo];
  const ids = (cards: Card[]) => cards.map((one) => one.userSearchEngineID);

  it('a snapshot export sends the cards whose snapshot is ready', () => {
    expect(ids(exportable(all, 'html_snapshot'))).toEqual(['s']);
  });

  it.each(['text', 'markdown', 'html', 'pdf'] as const)('%s leaves link-only cards out', (kind) => {
    expect(ids(exportable(all, kind))).toEqual(['a', 'r', '12']);
  });
});

describe('export file names', () => {
  it.each([
    ['Short title', 'markdown', 'Short title.md'],
    ['Exactly twenty chars', 'text', 'Exactly twenty chars.txt'],
    ['A title that runs past twenty', 'pdf', 'A title that runs pa....pdf'],
    ['Two\nlines of a title here', 'html', 'Twolines of a title ....html'],
    [
      '潮汐的阅读与海岸线的记录方式以及其他更多的内容',
      'html_snapshot',
      '潮汐的阅读与海岸线的记录方式以及其他更多....html',
    ],
    [undefined, 'text', '.txt'],
  ] as const)('one card titled %j', (title, kind, name) => {
    expect(exportFileName([{ title } as Card], kind, 'Inbox')).toBe(name);
  });

  it.each([
    ['markdown', 'Reading\nlist', 'Batch ExportArticle-Readinglist.zip'],
    ['html_snapshot', 'All', 'Batch ExportSnapshot-All.zip'],
  ] as const)('several cards as %s from %j', (kind, label, name) => {
    expect(exportFileName([linked, memo], kind, label)).toBe(name);
  });

  it('names the list after the folder the breadcrumb stands on, else the label', () => {
    const label = document.createElement('span');
    label.innerHTML =
      '<nav><a href="/folder?id=1">Work</a><a href="/folder?id=2" aria-current="page">Papers</a>' +
      '<a href="/folder?id=3">Only child</a></nav>';
    expect(listLabelOf(label)).toBe('Papers');
    label.innerHTML = 'Starred\n';
    expect(listLabelOf(label)).toBe('Starred');
    expect(listLabelOf(null)).toBe('');
  });
});

describe('a refused export', () => {
  it.each([
    ['{"code":-1,"message":"Card not found"}', true],
    ['  {"code":404}', true],
    ['PK\u0003\u0004zip bytes', false],
    ['%PDF-1.7', false],
    ['{ not json', false],
    ['# Tides\n\nText', false],
  ])('%j is a failure: %s', async (body, failure) => {
    expect(await isFailureReply(readableBlob(body))).toBe(failure);
  });
});
