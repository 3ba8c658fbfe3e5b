import { describe, expect, it } from 'vitest';
import {
  columnWidth,
  outlineBarWidth,
  outlineLayout,
  stepWidth,
  viewerSize,
  widthLimits,
} from './layoutRules';

describe('text column', () => {
  it.each([
    // window, configured width, column
    [1024, 1200, 900],
    [1200, 1200, 1076],
    [1334, 1200, 1210 - 0],
    [1335, 1200, 1200],
    [1400, 1200, 1200],
    [1400, 680, 680],
    [800, 1200, 740],
  ])('a %i px window shows a %i px setting at %i px', (window, setting, column) => {
    expect(columnWidth(setting, window)).toBe(Math.min(setting, column));
  });

  it.each([
    // window, width, direction, next
    [1400, 1195, 1, 1200],
    [1400, 1200, 1, 1200],
    [1200, 1070, 1, 1076],
    [1200, 1200, -1, 1066],
    [1400, 505, -1, 500],
    [1400, 680, -1, 670],
  ] as const)('in a %i px window %i steps %i to %i', (window, width, direction, next) => {
    expect(stepWidth(width, window, direction)).toBe(next);
  });

  it.each([
    [1400, 500, { narrower: true, wider: false }],
    [1400, 1200, { narrower: false, wider: true }],
    [1200, 1076, { narrower: false, wider: true }],
    [560, 520, { narrower: true, wider: true }],
  ])('in a %i px window width %i disables %j', (window, width, limits) => {
    expect(widthLimits(width, window)).toEqual(limits);
  });
});

describe('image viewer size', () => {
  const view = { width: 1000, height: 800 };
  it.each([
    ['small: doubled', { width: 300, height: 200 }, { width: 600, height: 400 }],
    ['too big to double: as is', { width: 600, height: 300 }, { width: 600, height: 300 }],
    ['wider only: fits the width', { width: 2000, height: 400 }, { width: 1000, height: 200 }],
    ['taller only: fits the height', { width: 400, height: 1600 }, { width: 200, height: 800 }],
    [
      'larger, wide shape: fits the width',
      { width: 4000, height: 1000 },
      { width: 1000, height: 250 },
    ],
    [
      'larger, tall shape: fits the height',
      { width: 2000, height: 3200 },
      { width: 500, height: 800 },
    ],
  ])('%s', (_, natural, shown) => {
    expect(viewerSize(natural, view)).toEqual(shown);
  });
});

describe('outline place', () => {
  const base = { windowWidth: 1400, articleWidth: 680, headings: 3, imagesSettled: true };
  it.each([
    ['roomy margin: text, capped at 300', base, { width: 300, showsText: true }],
    ['medium margin', { ...base, windowWidth: 1000 }, { width: 150, showsText: true }],
    ['narrow margin: bars only', { ...base, windowWidth: 800 }, { width: 20, showsText: false }],
    ['no room', { ...base, windowWidth: 770 }, null],
    ['no headings', { ...base, headings: 0 }, null],
    ['images still loading', { ...base, imagesSettled: false }, null],
  ])('%s', (_, input, layout) => {
    expect(outlineLayout(input)).toEqual(layout);
  });

  it('draws shorter bars for deeper headings', () => {
    expect([1, 2, 3, 4].map(outlineBarWidth)).toEqual([20, 15, 10, 10]);
  });
});
