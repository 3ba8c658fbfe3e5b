import { afterEach, describe, expect, it } from 'vitest';
import { clampPin, clearPins, floatPlace, pinMark, Pins, raisePin } from './pins';

const window = { width: 1200, height: 800 };
const size = { width: 300, height: 200 };

describe('floating mark cards', () => {
  afterEach(clearPins);

  it.each([
    ['inside the window', { top: 300, left: 400 }, { top: 300, left: 400 }],
    ['past the bottom edge', { top: 760, left: 400 }, { top: 600, left: 400 }],
    ['past the right edge', { top: 300, left: 1100 }, { top: 300, left: 900 }],
    ['above the header', { top: 10, left: -40 }, { top: 59, left: 0 }],
  ])('a card dragged %s stays in it', (_case, place, expected) => {
    expect(clampPin(place, size, window)).toEqual(expected);
  });

  it.each([
    ['with the panel expanded', true, 1000 - 300 - 62],
    ['with the panel collapsed', false, 1000 - 19],
  ])('floats beside its place %s', (_case, expanded, left) => {
    const card = { top: 120, left: 1000, width: 300, height: 150 } as DOMRect;
    expect(floatPlace(card, expanded)).toEqual({ top: 120, left });
  });

  it('puts each new card above the others, and a raised one above all', () => {
    for (let i = 1; i <= 5; i += 1) pinMark(`m${i}`, { top: 100, left: 100 });
    pinMark('m6', { top: 100, left: 100 });
    const z = (id: string) => Pins.getState().pins[id].zIndex;
    for (let i = 1; i <= 5; i += 1) expect(z('m6')).toBeGreaterThan(z(`m${i}`));
    raisePin('m2');
    expect(z('m2')).toBeGreaterThan(z('m6'));
  });
});
