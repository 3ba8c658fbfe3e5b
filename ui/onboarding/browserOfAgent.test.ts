import { describe, expect, it } from 'vitest';
import { browserOfAgent } from './browserOfAgent';

const chrome =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36';

describe('the browser the welcome page offers an extension for', () => {
  it.each([
    ['Chrome (also says Safari)', chrome, 'chrome'],
    ['Edge (also says Chrome)', `${chrome} Edg/156.0.0.0`, 'edge'],
    ['Opera (says Chrome, then OPR)', `${chrome} OPR/110.0.0.0`, null],
    ['QQ Browser', `${chrome} QQBrowser/12.0`, null],
    ['360', `${chrome} QIHU 360SE`, null],
    ['Sogou', `${chrome} MetaSr 1.0`, null],
    [
      'Safari',
      'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15',
      'safari',
    ],
    [
      'Firefox',
      'Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0',
      'firefox',
    ],
    ['anything else', 'curl/8.0', null],
  ])('%s', (_, agent, browser) => {
    expect(browserOfAgent(agent)).toBe(browser);
  });
});
