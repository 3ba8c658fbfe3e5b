import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { previewSmartFolder } from '../../client';
import {
  changeValues,
  clearDialog,
  openCreate,
  PREVIEW_DELAY_MS,
  SmartFolderDialogStore,
} from './smartFolderDialog';

vi.mock('../../client', async (original) => ({
  ...(await original<typeof import('../../client')>()),
  previewSmartFolder: vi.fn(),
}));

const preview = vi.mocked(previewSmartFolder);

/** A reply the test settles by hand. */
function pending() {
  let settle!: (total: number | 'failed') => void;
  const reply = new Promise((resolve) => {
    settle = (total) =>
      resolve(
        total === 'failed'
          ? { status: 200, headers: {}, data: { code: -1, message: 'no' } }
          : {
              status: 200,
              headers: {},
              data: { code: 200, data: [{ userSearchEngineID: `c${total}` }], totalCounts: total },
            },
      );
  });
  preview.mockReturnValueOnce(reply as ReturnType<typeof previewSmartFolder>);
  return settle;
}

const state = () => SmartFolderDialogStore.getState();

describe('the live preview', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    clearDialog();
    preview.mockReset();
    vi.useRealTimers();
  });

  it('asks once, with the last values, after the form has been still', async () => {
    const settle = pending();
    openCreate();
    changeValues({ filters: [-2] });
    vi.advanceTimersByTime(PREVIEW_DELAY_MS - 10);
    changeValues({ filters: [-2, 3] });
    vi.advanceTimersByTime(PREVIEW_DELAY_MS - 10);
    expect(preview).not.toHaveBeenCalled();
    vi.advanceTimersByTime(10);
    expect(preview).toHaveBeenCalledTimes(1);
    expect(preview.mock.calls[0][0]).toMatchObject({ types: [-2, 3] });
    expect(state().prefetching).toBe(true);
    settle(4);
    await vi.runAllTimersAsync();
    expect(state()).toMatchObject({ prefetching: false, previewTotalCounts: 4 });
  });

  it('does not ask again when only the name changes', () => {
    pending();
    openCreate();
    vi.advanceTimersByTime(PREVIEW_DELAY_MS);
    changeValues({ name: 'Reading' });
    vi.advanceTimersByTime(PREVIEW_DELAY_MS * 2);
    expect(preview).toHaveBeenCalledTimes(1);
  });

  it('drops a reply that comes after a newer one', async () => {
    const first = pending();
    const second = pending();
    openCreate();
    vi.advanceTimersByTime(PREVIEW_DELAY_MS);
    changeValues({ condition: ['showStarTarget-1'] });
    vi.advanceTimersByTime(PREVIEW_DELAY_MS);
    second(2);
    await vi.runAllTimersAsync();
    first(9);
    await vi.runAllTimersAsync();
    expect(state().previewTotalCounts).toBe(2);
    expect(state().previewBookmarks.map((card) => card.userSearchEngineID)).toEqual(['c2']);
  });

  it('shows no matches when the preview fails', async () => {
    const settle = pending();
    openCreate();
    vi.advanceTimersByTime(PREVIEW_DELAY_MS);
    settle('failed');
    await vi.runAllTimersAsync();
    expect(state()).toMatchObject({
      prefetching: false,
      previewTotalCounts: 0,
      previewBookmarks: [],
    });
  });
});
