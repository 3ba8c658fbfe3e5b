import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ResizablePanel } from './ResizablePanel';

const stored = () => localStorage.getItem('vantu_basic_aside_width');
const panelWidth = () => (document.querySelector('.resizable-panel') as HTMLElement).style.width;

function drag(from: number, to: number) {
  const handle = screen.getByRole('separator');
  fireEvent.mouseDown(handle, { button: 0, clientX: from });
  fireEvent.mouseMove(window, { clientX: to });
  fireEvent.mouseUp(window);
}

describe('ResizablePanel', () => {
  afterEach(cleanup);

  it.each([
    [null, '290px'],
    ['abc', '290px'],
    ['333', '333px'],
    ['1000', '400px'],
    ['50', '200px'],
  ])('starts from the stored width %s as %s', (value, width) => {
    if (value !== null) localStorage.setItem('vantu_basic_aside_width', value);
    render(<ResizablePanel>menu</ResizablePanel>);
    expect(panelWidth()).toBe(width);
  });

  it.each([
    [300, 350, '340px'],
    [300, 900, '400px'],
    [300, 0, '200px'],
  ])('dragging the handle from %i to %i gives %s, stored', (from, to, width) => {
    render(<ResizablePanel>menu</ResizablePanel>);
    drag(from, to);
    expect(panelWidth()).toBe(width);
    expect(stored()).toBe(String(parseInt(width)));
  });

  it('stops following the pointer once released', () => {
    render(<ResizablePanel>menu</ResizablePanel>);
    drag(300, 320);
    fireEvent.mouseMove(window, { clientX: 380 });
    expect(panelWidth()).toBe('310px');
  });

  it('goes back to 290 on a double click, stored', () => {
    localStorage.setItem('vantu_basic_aside_width', '380');
    render(<ResizablePanel>menu</ResizablePanel>);
    fireEvent.doubleClick(screen.getByRole('separator'));
    expect(panelWidth()).toBe('290px');
    expect(stored()).toBe('290');
  });
});
