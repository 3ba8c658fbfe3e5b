import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../presentation/i18n/translate';
import { clearToasts, shownToasts } from '../../test/api';
import { openOutside } from '../../workspace/cardList/cardActions';
import { openAppLink } from './openAppLink';

vi.mock('../../workspace/cardList/cardActions', () => ({ openOutside: vi.fn() }));

beforeAll(() => setLanguage('en'));
afterEach(() => {
  vi.mocked(openOutside).mockClear();
  clearToasts();
  delete (window as { __VANTU_HOST__?: unknown }).__VANTU_HOST__;
});

describe('opening a download', () => {
  it('an unpublished one says "Coming soon" and opens nothing', () => {
    openAppLink('');
    expect(shownToasts()).toEqual([['info', 'Coming soon']]);
    expect(openOutside).not.toHaveBeenCalled();
  });

  it.each([
    [true, 'https://a.example/store/vantu', 'outside'],
    [false, 'https://a.example/files/vantu.apk', 'outside'],
    [true, 'https://a.example/files/vantu.apk', 'vantu.apk'],
  ])('in the desktop app %s, %s is %s', (desktop, url, expected) => {
    if (desktop) (window as { __VANTU_HOST__?: unknown }).__VANTU_HOST__ = {};
    const clicked: string[] = [];
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push(this.download);
    });
    openAppLink(url);
    if (expected === 'outside') {
      expect(openOutside).toHaveBeenCalledWith(url);
      expect(clicked).toEqual([]);
    } else {
      expect(openOutside).not.toHaveBeenCalled();
      // Downloaded in the window under its own name; the link leaves no trace.
      expect(clicked).toEqual([expected]);
      expect(document.querySelector('a[download]')).toBeNull();
    }
    click.mockRestore();
  });
});
