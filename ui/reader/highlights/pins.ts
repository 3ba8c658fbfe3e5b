import { create } from 'zustand';

/* Floating ("pinned") mark cards of the open reader: kept here only while the reader is open. */

export interface Pin {
  top: number;
  left: number;
  zIndex: number;
}

/** Floating cards stay below the reader's header. */
const TOP_LIMIT = 59;
const FIRST_Z = 100;

export const Pins = create<{ pins: Record<string, Pin> }>()(() => ({ pins: {} }));

const topZ = () =>
  Math.max(FIRST_Z - 1, ...Object.values(Pins.getState().pins).map((p) => p.zIndex));

/** A place inside the window for a card of the given size: within its width, below the header. */
export function clampPin(
  place: { top: number; left: number },
  size: { width: number; height: number },
  window: { width: number; height: number },
): { top: number; left: number } {
  return {
    left: Math.min(Math.max(0, place.left), Math.max(0, window.width - size.width)),
    top: Math.min(Math.max(TOP_LIMIT, place.top), Math.max(TOP_LIMIT, window.height - size.height)),
  };
}

/**
 * Where a card from the list floats: at its place, shifted left by its width and 62 pixels when
 * the panel is expanded, or by 19 pixels otherwise.
 */
export function floatPlace(card: DOMRect, panelExpanded: boolean): { top: number; left: number } {
  return {
    top: card.top,
    left: card.left - (panelExpanded ? card.width + 62 : 19),
  };
}

/** Floats a mark's card above every other floating card. */
export function pinMark(markId: string, place: { top: number; left: number }): void {
  const zIndex = topZ() + 1;
  Pins.setState((state) => ({ pins: { ...state.pins, [markId]: { ...place, zIndex } } }));
}

/** The width of a floating card (as its style has it), for keeping a new one inside the window. */
const CARD_WIDTH = 300;
const CARD_HEIGHT_GUESS = 200;

/** Floats a mark's card from the article (its tooltip or note form) at `place`, inside the window. */
export function floatMark(markId: string, place: { top: number; left: number }): void {
  pinMark(
    markId,
    clampPin(
      place,
      { width: CARD_WIDTH, height: CARD_HEIGHT_GUESS },
      { width: window.innerWidth, height: window.innerHeight },
    ),
  );
}

export function unpinMark(markId: string): void {
  Pins.setState((state) => {
    const pins = { ...state.pins };
    delete pins[markId];
    return { pins };
  });
}

/** Brings a floating card to the front. */
export function raisePin(markId: string): void {
  const pin = Pins.getState().pins[markId];
  if (!pin || pin.zIndex === topZ()) return;
  Pins.setState((state) => ({ pins: { ...state.pins, [markId]: { ...pin, zIndex: topZ() + 1 } } }));
}

export function movePin(markId: string, place: { top: number; left: number }): void {
  const pin = Pins.getState().pins[markId];
  if (pin) Pins.setState((state) => ({ pins: { ...state.pins, [markId]: { ...pin, ...place } } }));
}

export const clearPins = () => Pins.setState({ pins: {} });
