import { describe, expect, it } from 'vitest';
import { countImportLinks, isTooLarge, sendsInForm, storedImportName } from './importFile';
import { progressPercent } from './importTask';

describe('import file sizes', () => {
  it.each([
    [104_857_600, true],
    [104_857_599, false],
  ])('%i bytes refused: %s', (size, refused) => {
    expect(isTooLarge(size)).toBe(refused);
  });

  it.each([
    [10_485_760, true],
    [10_485_761, false],
  ])('%i bytes in the form: %s', (size, inForm) => {
    expect(sendsInForm(size)).toBe(inForm);
  });

  it.each([
    ['bookmarks.html', 'importFile.html'],
    ['Pocket export.CSV', 'importFile.csv'],
    ['links.json', 'importFile.json'],
    ['highlights.md', 'importFile.md'],
    ['no-extension', 'importFile.html'],
  ])('%s is stored as %s', (name, stored) => {
    expect(storedImportName(name)).toBe(stored);
  });
});

describe('links counted in a chosen file', () => {
  it.each([
    [
      'bookmarks.html',
      '<DL><DT><H3>Work</H3><DL><DT><A HREF="https://a.example/">A</A><DT><A HREF="https://b.example/">B</A></DL>' +
        '<DT><A NAME="top">no address</A><DT><A HREF="javascript:void(0)">bookmarklet</A></DL>',
      3,
    ],
    ['only-names.html', '<a name="x">x</a><a>y</a>', 0],
    [
      'pocket.csv',
      'title,url,time_added,tags\nTides,https://a.example/t,1700000000,sea|moon\n' +
        '"Comma, in title",http://b.example/p?q=1,1700000001,\nAgain,https://a.example/t,1700000002,',
      2,
    ],
    [
      'links.json',
      '[{"url":"https://a.example/x","title":"X"},{"url":"https://c.example/y"},{"note":"ftp://no.example"}]',
      2,
    ],
    [
      'highlights.md',
      '# Tides\n\n[Source](https://a.example/t)\n\n> A passage\n\n# Moon\n\n<https://m.example/moon>\n',
      2,
    ],
    ['empty.csv', 'title,url\n', 0],
  ])('%s holds %i', (name, text, count) => {
    expect(countImportLinks(name, text)).toBe(count);
  });
});

describe('import progress', () => {
  it.each([
    [undefined, 0],
    [{ over: false, result: '', found: 0 }, 0],
    [{ over: false, result: '', found: 2000, imported: 900, skipped: 100 }, 50],
    [{ over: false, result: '', found: 10, imported: 10, skipped: 0 }, 99],
    [{ over: true, result: 'success', found: 10, imported: 4, skipped: 6 }, 100],
  ])('%j is %i%', (progress, percent) => {
    expect(progressPercent(progress)).toBe(percent);
  });
});
