import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearToasts, fakeService, type SentRequest, routeOf } from '../test/api';
import { Bookmark } from './bookmarkStore';
import { forgetServerUpdateTime, pollOnce, startChangePoll } from './changePoll';
import { ArchiveList, BookmarkList, MarkList } from './listStores';

const polls = (sent: SentRequest[]) => sent.filter((r) => routeOf(r) === '/bookmark/syncReady');

/** A library whose marker moves on every POST and whenever `changeElsewhere` is called. */
function library() {
  let version = 1;
  const sent = fakeService((request) => {
    if (request.method === 'POST') version += 1;
    const data = routeOf(request) === '/bookmark/syncReady' ? { serverUpdateTime: version } : null;
    return { body: { code: 200, message: '', data } };
  });
  return { sent, changeElsewhere: () => (version += 1) };
}

const reloading = () => [
  BookmarkList.getState().forceReload,
  MarkList.getState().forceReload,
  ArchiveList.getState().forceReload,
];

beforeEach(() => {
  forgetServerUpdateTime();
  BookmarkList.setState({ forceReload: false });
  MarkList.setState({ forceReload: false });
  ArchiveList.setState({ forceReload: false });
  Bookmark.setState({ batchMode: false });
  document.body.innerHTML = '';
});
afterEach(() => {
  clearToasts();
  vi.useRealTimers();
});

describe('remote change detection', () => {
  it('does not report this window’s own change, and reports one made elsewhere', async () => {
    const { changeElsewhere } = library();
    expect(await pollOnce('/all')).toBe(false);
    await Bookmark.getState().update({ payload: { userSearchEngineID: 'c1', title: 'x' } });
    expect(await pollOnce('/all')).toBe(false);
    expect(reloading()).toEqual([false, false, false]);
    changeElsewhere();
    expect(await pollOnce('/all')).toBe(true);
    expect(reloading()).toEqual([true, false, false]);
  });

  it.each([
    // route, card list, mark list, archive list reloaded
    ['/search', [true, true, false]],
    ['/tag', [true, false, false]],
    ['/highlights', [false, true, false]],
    ['/archive/all', [false, false, true]],
  ])('reloads what %s shows', async (path, expected) => {
    const { changeElsewhere } = library();
    await pollOnce(path);
    changeElsewhere();
    expect(await pollOnce(path)).toBe(true);
    expect(reloading()).toEqual(expected);
  });

  it.each([
    ['the reader is shown', '/card', () => undefined],
    ['the user is typing', '/all', () => focusedInput().focus()],
    ['a dialog is open', '/all', () => document.body.append(dialog())],
  ])('asks nothing while %s', async (_label, path, arrange) => {
    const { sent } = library();
    arrange();
    expect(await pollOnce(path)).toBe(false);
    expect(polls(sent)).toEqual([]);
  });

  it('keeps a selection: no reload, and the next check starts afresh', async () => {
    const { changeElsewhere } = library();
    await pollOnce('/all');
    changeElsewhere();
    Bookmark.setState({ batchMode: true });
    expect(await pollOnce('/all')).toBe(false);
    Bookmark.setState({ batchMode: false });
    expect(await pollOnce('/all')).toBe(false);
    expect(reloading()).toEqual([false, false, false]);
  });
});

describe('poll timer', () => {
  it.each(['mousemove', 'wheel', 'keydown'])(
    'checks at once, every 15 s, and restarts the 15 s after %s',
    async (activity) => {
      vi.useFakeTimers();
      const { sent } = library();
      const poll = startChangePoll();
      await vi.advanceTimersByTimeAsync(0);
      expect(polls(sent)).toHaveLength(1);
      await vi.advanceTimersByTimeAsync(10_000);
      window.dispatchEvent(new Event(activity));
      await vi.advanceTimersByTimeAsync(14_999);
      // 15 s from the start have passed, but the activity at 10 s restarted the timer.
      expect(polls(sent)).toHaveLength(1);
      await vi.advanceTimersByTimeAsync(200);
      expect(polls(sent)).toHaveLength(2);
      poll.stop();
      await vi.advanceTimersByTimeAsync(60_000);
      expect(polls(sent)).toHaveLength(2);
    },
  );
});

function focusedInput(): HTMLInputElement {
  const input = document.createElement('input');
  document.body.append(input);
  return input;
}

function dialog(): HTMLElement {
  const element = document.createElement('div');
  element.setAttribute('role', 'dialog');
  return element;
}
