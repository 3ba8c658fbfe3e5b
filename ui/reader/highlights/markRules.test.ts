import { describe, expect, it } from 'vitest';
import { environment } from '../../client';
import type { Mark } from '../../model/wire';
import {
  chooseFilterItem,
  gridColumns,
  markExportName,
  markLinkLabel,
  markLinksText,
  markScrollTop,
  marksPlainText,
  visibleRows,
} from './markRules';

const mark = (fields: Partial<Mark>): Mark =>
  ({ markID: 'm1', text: '', type: 0, colorType: 1, noteText: null, ...fields }) as Mark;

describe('highlights grid', () => {
  it.each([
    [1000, 2],
    [1005, 3],
    [334, 1],
    [0, 1],
  ])('%i pixels wide shows %i columns', (width, columns) => {
    expect(gridColumns(width)).toBe(columns);
  });
});

describe('grid rows drawn', () => {
  it.each([
    [
      'at the top of a long list',
      100,
      0,
      760,
      { first: 0, last: 6, above: 0, below: 92 * 190 + 280 },
    ],
    [
      'scrolled into the middle',
      100,
      1900,
      760,
      { first: 8, last: 16, above: 1520, below: 82 * 190 + 280 },
    ],
    ['at the end', 10, 1200, 760, { first: 4, last: 9, above: 760, below: 0 }],
    ['a short list', 2, 0, 760, { first: 0, last: 1, above: 0, below: 0 }],
    ['nothing', 0, 0, 760, { first: 0, last: -1, above: 0, below: 0 }],
  ])('%s', (_case, rows, scrollTop, height, expected) => {
    expect(visibleRows(rows, scrollTop, height)).toEqual(expected);
  });
});

describe('mark links', () => {
  it.each([
    ['a short text', mark({ text: 'Rivers carry sediment.' }), 'Rivers carry sediment.'],
    ['60 characters', mark({ text: 'x'.repeat(60) }), `${'x'.repeat(50)}...`],
    ['exactly 50 characters', mark({ text: 'y'.repeat(50) }), 'y'.repeat(50)],
    ['an image', mark({ text: 'ignored', type: 1 }), 'image'],
  ])('the Markdown label of %s', (_case, given, label) => {
    expect(markLinkLabel(given)).toBe(label);
  });

  it('writes one link a line, to the web application', () => {
    const marks = [mark({ markID: 'a', text: 'One' }), mark({ markID: 'b', text: 'Two' })];
    const base = `${environment.webAppURL}/highlight?id=`;
    expect(markLinksText(marks, 'vantu-link')).toBe(`${base}a\n${base}b`);
    expect(markLinksText(marks, 'vantu-markdown-link')).toBe(`[One](${base}a)\n[Two](${base}b)`);
  });
});

describe('filter choices', () => {
  it.each([
    ['a colour clears "All"', [], 3, [3]],
    ['a second colour joins', [3], 1, [3, 1]],
    ['a chosen colour is dropped again', [3, 1], 3, [1]],
    ['"All" clears the colours', [3, 1], 'all', []],
  ] as const)('%s', (_case, chosen, item, expected) => {
    expect(chooseFilterItem(chosen, item)).toEqual(expected);
  });
});

describe('export names', () => {
  it.each([
    [
      'one mark, by its text',
      [{ text: 'Rivers carry sediment to the sea' }],
      'Annotation-Rivers carry sedimen.md',
    ],
    ['one image mark, by its type', [{ text: '' }], 'Annotation-Image.md'],
    [
      'several, by the heading',
      [{ text: 'a' }, { text: 'b' }],
      'Batch Export-Annotation-All Annotations.md',
    ],
  ])('%s', (_case, marks, name) => {
    expect(markExportName(marks, 'All Annotations', '.md', 'Image')).toBe(name);
  });
});

describe('reader marks panel', () => {
  it('copies plain text as each text, a line break and its note', () => {
    expect(
      marksPlainText([
        { text: 'One', noteText: 'first' },
        { text: 'Two', noteText: null },
      ]),
    ).toBe('One\nfirst\nTwo\n');
  });

  it.each([
    ['far down: the mark in the middle of the view', 2000, 800, 2000 - 433],
    ['near the top: 206 above it', 300, 800, 94],
    ['at the middle line', 433, 800, 0],
  ])('scrolls to a mark %s', (_case, p, h, top) => {
    expect(markScrollTop(p, h)).toBe(top);
  });
});
