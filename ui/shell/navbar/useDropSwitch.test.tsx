import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Dragger, type DragType } from '../../model/viewStores';
import { NAV_ITEMS } from './navItems';
import { DROP_SWITCH_DELAY_MS, useDropSwitch } from './useDropSwitch';

const tags = NAV_ITEMS.find((item) => item.key === 'tags')!;

function Target({ switchTo }: { switchTo: (link: string) => void }) {
  return <div data-testid="target" {...useDropSwitch(tags, switchTo)} />;
}

describe('switching areas by dragging a card over the navigation bar', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    Dragger.getState().setType(null);
  });

  function hover(dragged: DragType, ms: number, leave: boolean) {
    Dragger.getState().setType(dragged);
    const switchTo = vi.fn();
    const { getByTestId } = render(<Target switchTo={switchTo} />);
    fireEvent.dragEnter(getByTestId('target'));
    act(() => vi.advanceTimersByTime(ms));
    if (leave) fireEvent.dragLeave(getByTestId('target'));
    act(() => vi.advanceTimersByTime(DROP_SWITCH_DELAY_MS));
    return switchTo;
  }

  it.each([
    ['a card resting 200 ms', 'bookmark', DROP_SWITCH_DELAY_MS, false, ['/tag?id=untagged']],
    ['a card leaving after 150 ms', 'bookmark', 150, true, []],
    ['a tag of the tag sidebar', 'tag', DROP_SWITCH_DELAY_MS, false, []],
  ] as const)('%s', (_, dragged, ms, leave, switched) => {
    const switchTo = hover(dragged, ms, leave);
    expect(switchTo.mock.calls.map(([link]) => link)).toEqual(switched);
  });
});
