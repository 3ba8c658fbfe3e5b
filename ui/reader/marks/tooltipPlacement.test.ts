import { describe, expect, it } from 'vitest';
import { placeTooltip } from './tooltipPlacement';

const TOOLTIP = { width: 240, height: 90 };
const VIEW = { width: 1000, height: 800, scrollY: 0 };
const box = (top: number, left: number, width = 100, height = 20) => ({
  top,
  bottom: top + height,
  left,
  width,
});

describe('placing the mark tooltip', () => {
  it.each([
    ['above a selection in the middle', box(400, 400), { top: 302, left: 330, below: false }],
    ['below a selection near the top', box(150, 400), { top: 178, left: 330, below: true }],
    ['never under the header', box(160, 400), { top: 68, left: 330, below: false }],
    ['never past the bottom', box(780, 400), { top: 682, left: 330, below: false }],
    ['kept off the left edge', box(400, 0, 40), { top: 302, left: 20, below: false }],
    ['kept off the right edge', box(400, 960, 40), { top: 302, left: 740, below: false }],
  ])('%s', (_, target, expected) => {
    expect(placeTooltip(target, TOOLTIP, VIEW)).toEqual(expected);
  });
});
