import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearToasts, shownToasts } from '../../test/api';
import { createToaster, toast } from './toast';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  clearToasts();
  vi.useRealTimers();
});

describe('toasts', () => {
  it('a keyed loading toast is replaced by its outcome, which then times out', () => {
    toast.loading('Exporting', { key: 'export' });
    toast.info('Other');
    vi.advanceTimersByTime(5000);
    expect(shownToasts()).toEqual([['loading', 'Exporting']]);
    toast.success('Exported', { key: 'export' });
    expect(shownToasts()).toEqual([['success', 'Exported']]);
    vi.advanceTimersByTime(999);
    expect(shownToasts()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(shownToasts()).toEqual([]);
  });

  it.each([
    [3, 2999, 1],
    [3, 3000, 0],
    [0, 60_000, 1],
  ])('lasts %i s: after %i ms %i shown', (duration, elapsed, shown) => {
    toast.warning('Undo?', { duration });
    vi.advanceTimersByTime(elapsed);
    expect(shownToasts()).toHaveLength(shown);
  });

  it('a replacement restarts the time', () => {
    toast.error('First', { key: 'k' });
    vi.advanceTimersByTime(800);
    toast.error('Second', { key: 'k' });
    vi.advanceTimersByTime(800);
    expect(shownToasts()).toEqual([['error', 'Second']]);
  });
});

describe('toasts with actions and holding', () => {
  it('an action toast lasts 3 s unless told otherwise', () => {
    toast.info('Moved', { action: { label: 'Undo', onAction: () => {} } });
    vi.advanceTimersByTime(2999);
    expect(shownToasts()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(shownToasts()).toHaveLength(0);
  });

  it('held toasts keep their remaining time', () => {
    const toaster = createToaster();
    toaster.error('Wrong code');
    vi.advanceTimersByTime(600);
    toaster.pause();
    vi.advanceTimersByTime(10_000);
    expect(shownToasts(toaster)).toHaveLength(1);
    toaster.resume();
    vi.advanceTimersByTime(399);
    expect(shownToasts(toaster)).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(shownToasts(toaster)).toHaveLength(0);
  });
});
