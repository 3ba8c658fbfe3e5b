import { act, cleanup, render } from '@testing-library/react';
import { Suspense } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { lazyView } from './lazyView';

describe('views loaded on demand', () => {
  afterEach(cleanup);

  it.each([
    ['fails', () => Promise.reject(new Error('chunk missing'))],
    ['never arrives', () => new Promise<never>(() => {})],
  ])('a view whose code %s stays blank', async (_, load) => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const View = lazyView(load, 1000);
    const { container } = render(
      <Suspense fallback={<p>loading</p>}>
        <View />
      </Suspense>,
    );
    await act(async () => vi.advanceTimersByTimeAsync(1000));
    vi.useRealTimers();
    expect(container.innerHTML).toBe('');
  });
});
