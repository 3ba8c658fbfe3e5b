import { describe, expect, it } from 'vitest';
import type { ArticleSite } from '../../client';
import { isListed, prefillFromHandOver, RuleType, ruleAddress } from './parsingRules';

describe('ruleAddress', () => {
  it.each([
    ['https://news.example.com/a?b=1', 'https://news.example.com/a?b=1'],
    ['  http://example.org  ', 'http://example.org'],
    ['example.com', 'https://example.com'],
    ['blog.example.co.uk/post/1', 'https://blog.example.co.uk/post/1'],
    ['//cdn.example.com/x', 'https://cdn.example.com/x'],
    ['localhost:8080/page', 'https://localhost:8080/page'],
    ['127.0.0.1:3000/article', 'https://127.0.0.1:3000/article'],
    ['例子.中国', 'https://例子.中国'],
  ])('accepts %j as %j', (typed, address) => {
    expect(ruleAddress(typed)).toBe(address);
  });

  it.each([
    ['', 'nothing typed'],
    ['   ', 'blanks'],
    ['mailto:someone@example.com', 'a mail address'],
    ['not an address', 'words with spaces'],
    ['example', 'a host without a top-level label'],
    ['https://example.com/a b', 'white space in the path'],
    ['javascript:alert(1)', 'a script address'],
    ['10.0.0.255', 'a broadcast address'],
  ])('refuses %j (%s)', (typed) => {
    expect(ruleAddress(typed)).toBeUndefined();
  });
});

describe('isListed', () => {
  const entries = [
    { id: '1', url: 'https://news.example.com', type: 1 },
    { id: '2', url: 'https://blog.example.org/post/1', type: 2 },
  ] as ArticleSite[];

  it.each([
    ['the same domain', 'https://NEWS.example.com/other', RuleType.Domain, true],
    ['the same domain over http', 'http://news.example.com', RuleType.Domain, true],
    ['another domain', 'https://example.com', RuleType.Domain, false],
    ['the same address', 'https://blog.example.org/post/1/', RuleType.URL, true],
    ['another address on a listed domain', 'https://news.example.com/a', RuleType.URL, false],
    ['a listed address as a domain', 'https://blog.example.org', RuleType.Domain, false],
  ])('%s', (_, url, type, listed) => {
    expect(isListed(entries, url, type)).toBe(listed);
  });
});

describe('prefillFromHandOver', () => {
  it('decodes the handed address and keeps its list', () => {
    expect(
      prefillFromHandOver({
        type: 'white',
        url: encodeURIComponent('https://example.com/a?b=c&d=é'),
      }),
    ).toEqual({ list: 'white', url: 'https://example.com/a?b=c&d=é' });
  });

  it('shows an address that was not encoded as it came', () => {
    expect(prefillFromHandOver({ type: 'black', url: 'https://example.com/100%' })).toEqual({
      list: 'black',
      url: 'https://example.com/100%',
    });
  });
});
