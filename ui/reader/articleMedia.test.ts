import { describe, expect, it } from 'vitest';
import { isPreviewable, resourceFileName } from './articleMedia';

describe('stored files', () => {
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
