import { useState, type MouseEvent as ReactMouseEvent, type ReactNode } from 'react';
import { DEFAULT_ASIDE_WIDTH, writeAsideWidth } from '../../model/persisted';
import { clampAsideWidth, initialAsideWidth } from './asideWidth';
import './ResizablePanel.css';

/**
 * The side menu's column. Its right edge is a handle: dragging resizes within 200–400 pixels,
 * a double click goes back to 290; every change is stored for the next start.
 */
export function ResizablePanel({ children }: { children: ReactNode }) {
  const [width, setWidth] = useState(initialAsideWidth);

  const change = (next: number) => {
    const clamped = clampAsideWidth(next);
    setWidth(clamped);
    writeAsideWidth(clamped);
  };

  const startResize = (event: ReactMouseEvent) => {
    if (event.button !== 0) return;
    event.preventDefault();
    const startX = event.clientX;
    const startWidth = width;
    const onMove = (move: MouseEvent) => change(startWidth + move.clientX - startX);
    const onUp = () => {
      window.removeEventListener('mousemove', onMove);
      window.removeEventListener('mouseup', onUp);
      document.body.classList.remove('resizing-aside');
    };
    window.addEventListener('mousemove', onMove);
    window.addEventListener('mouseup', onUp);
    document.body.classList.add('resizing-aside');
  };

  return (
    <aside className="resizable-panel" style={{ width }}>
      {children}
      <div
        className="resizable-panel__handle"
        role="separator"
        aria-orientation="vertical"
        aria-valuenow={width}
        onMouseDown={startResize}
        onDoubleClick={() => change(DEFAULT_ASIDE_WIDTH)}
      />
    </aside>
  );
}
