import { afterEach, describe, expect, it, vi } from 'vitest';
import { environment } from '../../client';
import { isChangelogAppId, startChangelogWidget } from './changelogWidget';

const APP_ID = '0123456789abcdef01234567';
const scripts = () => document.querySelectorAll('script[data-sdk="canny"]');

describe('the changelog widget', () => {
  afterEach(() => {
    scripts().forEach((script) => script.remove());
    delete (window as { Canny?: unknown }).Canny;
  });

  it.each([
    [APP_ID, true],
    ['', false],
    ['0123456789abcdef0123456', false],
    ['0123456789abcdef0123456z', false],
  ])('takes %j as an id: %s', (id, valid) => {
    expect(isChangelogAppId(id)).toBe(valid);
  });

  it('loads the script once from the web app and starts the widget when it has loaded', () => {
    const canny = vi.fn();
    startChangelogWidget(APP_ID);
    startChangelogWidget(APP_ID);
    expect(scripts()).toHaveLength(1);
    expect((scripts()[0] as HTMLScriptElement).src).toBe(
      `${environment.webAppURL}/canny_changelog_sdk.js`,
    );
    expect(canny).not.toHaveBeenCalled();
    (window as { Canny?: unknown }).Canny = canny;
    scripts()[0].dispatchEvent(new Event('load'));
    expect(canny).toHaveBeenCalledWith('initChangelog', {
      appID: APP_ID,
      position: 'right',
      align: 'bottom',
    });
  });
});
