import { describe, expect, it } from 'vitest';
import { environment } from '../client';
import type { Card } from '../model/wire';
import { isPreviewable, resourceFileName } from './articleMedia';
import { exportFileName, linkText } from './cardCopy';

const card = (id: string, title: string, targetURL: string) =>
  ({ userSearchEngineID: id, title, targetURL }) as Card;

describe('copied links', () => {
  const cards = [
    card('c1', 'Tides', 'https://a.example/t'),
    card('c 2', 'Moon', 'https://b.example/m'),
  ];
  it.each([
    ['url', 'https://a.example/t\nhttps://b.example/m'],
    ['markdown-link', '[Tides](https://a.example/t)\n[Moon](https://b.example/m)'],
    ['vantu-link', `${environment.webAppURL}/card?id=c1\n${environment.webAppURL}/card?id=c%202`],
    [
      'vantu-markdown-link',
      `[Tides](${environment.webAppURL}/card?id=c1)\n[Moon](${environment.webAppURL}/card?id=c%202)`,
    ],
    ['text', undefined],
  ] as const)('%s', (form, text) => {
    expect(linkText(cards, form)).toBe(text);
  });
});

describe('file names', () => {
  it.each([
    ['Short title', '.md', 'Short title.md'],
    ['Exactly twenty chars', '.txt', 'Exactly twenty chars.txt'],
    ['A title that runs past twenty', '.pdf', 'A title that runs pa....pdf'],
    [
      '潮汐的阅读与海岸线的记录方式以及其他更多的内容',
      '.html',
      '潮汐的阅读与海岸线的记录方式以及其他更多....html',
    ],
  ])('export of %j', (title, extension, name) => {
    expect(exportFileName(title, extension)).toBe(name);
  });

  it.each([
    ['files/ab12/report%20final.pdf', 'report final.pdf'],
    ['https://res.example/x/%E6%8A%A5%E5%91%8A.docx?attname=1', '报告.docx'],
    ['https://res.example/x/bad%E0%A4%A.pdf', 'bad%E0%A4%A.pdf'],
    ['', 'vantu-unknown-file'],
    ['https://res.example/', 'vantu-unknown-file'],
  ])('download of %j', (address, name) => {
    expect(resourceFileName(address)).toBe(name);
  });

  it.each([
    ['report.PDF', true],
    ['slides.pptx', true],
    ['notes.txt', false],
    ['docs about pdfs', false],
  ])('%s can be previewed: %s', (title, previewable) => {
    expect(isPreviewable(title)).toBe(previewable);
  });
});
