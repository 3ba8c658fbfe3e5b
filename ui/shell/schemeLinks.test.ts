import { describe, expect, it } from 'vitest';
import { buildCardUrl, buildUnishareLink, parseSchemeUrl } from './schemeLinks';

describe('parseSchemeUrl', () => {
  it.each([
    ['vantu://unishare?name=abc', { name: 'abc' }],
    ['vantu://unishare?name=a%20b', { name: 'a%20b' }],
    ["vantu://unishare?name=a%20b'c", { name: "a%20b'c" }],
    ['vantu://anything/else?x=1&name=first&name=last', { name: 'last' }],
    ['vantu-dev://unishare?name=x', { name: 'x' }],
    ['vantu://unishare?name=', undefined],
    ['vantu://unishare?other=1', undefined],
    ['https://unishare?name=abc', undefined],
    ['not a url', undefined],
    ['', undefined],
  ])('%j', (text, expected) => {
    expect(parseSchemeUrl(text)).toEqual(expected);
  });
});

describe('link builders', () => {
  it('makes the share link and reader addresses', () => {
    expect(buildUnishareLink('a%20b')).toBe('vantu://unishare?name=a%20b');
    expect(buildCardUrl('c1')).toBe(`${window.location.origin}/card?id=c1`);
    expect(buildCardUrl('c1', 'm1')).toBe(`${window.location.origin}/card?id=c1&mark=m1`);
    expect(buildCardUrl('c1', 'm1', true)).toBe(
      `${window.location.origin}/card?id=c1&mark=m1&mark-max=true`,
    );
  });
});
