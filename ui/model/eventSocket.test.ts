import { beforeAll, describe, expect, it } from 'vitest';
import { setLanguage } from '../presentation/i18n/translate';
import { folderUpdateNotice, saveResultNotice } from './eventSocket';

beforeAll(() => setLanguage('en'));

const CHROMIUM =
  'Mozilla/5.0 (Windows NT 10.0) AppleWebKit/537.36 Chrome/120.0 Safari/537.36 Edg/120.0';
const WEBKIT =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15';

describe('event socket notifications', () => {
  it.each([
    ['saved, Chromium', 1, CHROMIUM, { heading: 'Saved', body: 'A title' }],
    ['parsed, Chromium', 2, CHROMIUM, { heading: 'Parsing complete', body: 'A title' }],
    ['saved, another engine', 1, WEBKIT, { heading: '【Saved】A title' }],
  ])('a WeChat save result: %s', (_, type, userAgent, expected) => {
    const shown = saveResultNotice({ userSearchEngineID: '7', type, title: 'A title' }, userAgent);
    expect(shown).toMatchObject(expected);
    expect(shown.icon).toBeUndefined();
  });

  it('takes the cover as the icon', () => {
    const shown = saveResultNotice(
      { userSearchEngineID: '7', type: 1, title: 't', cover: 'covers/a.png' },
      CHROMIUM,
    );
    expect(shown.icon).toContain('covers/a.png');
  });

  it.each([
    [CHROMIUM, { heading: 'Sep up successfully.', body: 'Save content to Reading' }],
    [WEBKIT, { heading: '【Sep up successfully.】Save content to Reading' }],
  ])('a WeChat folder update (%s)', (userAgent, expected) => {
    expect(folderUpdateNotice({ groupName: 'Reading' }, userAgent)).toEqual(expected);
  });
});
