import { beforeEach, describe, expect, it } from 'vitest';
import { fakeColorScheme } from '../../test/media';
import { THEME_START_SCRIPT } from './startScript';

describe('start-page theme script', () => {
  beforeEach(() => {
    document.documentElement.className = '';
  });

  it.each([
    // stored, system dark, media query supported, expected class
    ['system', true, true, 'dark'],
    ['system', false, true, 'light'],
    ['system', true, false, ''],
    ['dark', false, true, 'dark'],
    ['light', true, true, ''],
    ['bogus', true, true, ''],
    [null, true, true, 'dark'],
    [null, false, true, ''],
  ] as const)('theme %s, system dark %s, supported %s → "%s"', (stored, dark, supported, cls) => {
    if (stored !== null) localStorage.setItem('theme', stored);
    fakeColorScheme(dark, supported);
    new Function(THEME_START_SCRIPT)();
    expect(document.documentElement.className).toBe(cls);
  });
});
