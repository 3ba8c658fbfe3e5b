import { describe, expect, it } from 'vitest';
import { encodeForm, withQuery } from './encode';

describe('encodeForm', () => {
  it.each([
    ['insertion order', { b: 1, a: 2 }, 'b=1&a=2'],
    ['space as %20, RFC 3986 reserved', { q: "a b!'()*~" }, 'q=a%20b%21%27%28%29%2A~'],
    ['unicode', { name: '读书' }, 'name=%E8%AF%BB%E4%B9%A6'],
    ['booleans as words', { yes: true, no: false }, 'yes=true&no=false'],
    ['null as empty value', { a: null }, 'a='],
    ['undefined omitted', { a: undefined, b: 'x' }, 'b=x'],
    ['nested object', { card: { id: '7', tags: 'x,y' } }, 'card%5Bid%5D=7&card%5Btags%5D=x%2Cy'],
    ['array with encoded brackets', { ids: ['a', 'b'] }, 'ids%5B0%5D=a&ids%5B1%5D=b'],
    ['deep nesting', { a: { b: [1] } }, 'a%5Bb%5D%5B0%5D=1'],
    ['empty body', {}, ''],
    ['zero and empty string kept', { n: 0, s: '' }, 'n=0&s='],
  ])('%s', (_, body, expected) => {
    expect(encodeForm(body)).toBe(expected);
  });

  it('appends to an existing query string', () => {
    expect(withQuery('/x?a=1', { b: 2 })).toBe('/x?a=1&b=2');
    expect(withQuery('/x', {})).toBe('/x');
  });
});
