import type { HTMLAttributes, MouseEvent } from 'react';
import { desktopBridge } from '../desktopBridge';

/**
 * Starts moving the window when a press lands on a drag region itself or on a part marked with
 * `data-window-drag` (a side menu's title); presses on the controls inside do nothing.
 */
export function startWindowDrag(event: MouseEvent): void {
  if (event.button !== 0) return;
  const target = event.target;
  if (!(target instanceof Element) || !target.hasAttribute('data-window-drag')) return;
  desktopBridge
    .getCurrentWindow()
    .startDragging()
    .catch(() => {});
}

/** A surface that moves the window when pressed. */
export function WindowDragRegion({ onMouseDown, ...props }: HTMLAttributes<HTMLDivElement>) {
  return (
    <div
      data-window-drag=""
      {...props}
      onMouseDown={(event) => {
        onMouseDown?.(event);
        startWindowDrag(event);
      }}
    />
  );
}
