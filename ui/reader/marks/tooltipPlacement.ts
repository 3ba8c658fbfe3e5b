/* Where the mark tooltip goes: above its target, or below it near the top of the window. */

/** Space kept for the window's title bar and the reader's header. */
const TOP_RESERVED = 67;
const GAP = 8;

export interface Box {
  top: number;
  bottom: number;
  left: number;
  width: number;
}

export interface Placement {
  top: number;
  left: number;
  below: boolean;
}

export function placeTooltip(
  target: Box,
  tooltip: { width: number; height: number },
  view: { width: number; height: number; scrollY: number },
): Placement {
  const margin = Math.floor(view.width * 0.02);
  const below = target.top <= tooltip.height + TOP_RESERVED;
  const wanted = below ? target.bottom + GAP : target.top - tooltip.height - GAP;
  const top = Math.min(
    Math.max(wanted + view.scrollY, TOP_RESERVED + 1),
    view.height - tooltip.height - GAP,
  );
  const centred = target.left + target.width / 2 - tooltip.width / 2;
  const left = centred < margin ? margin : Math.min(centred, view.width - tooltip.width - margin);
  return { top, left, below };
}
