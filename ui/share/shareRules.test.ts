import { describe, expect, it } from 'vitest';
import { UnishareType } from '../client';
import {
  formOf,
  markBarColor,
  shareTypeOf,
  switchChange,
  visibleSwitches,
  type ShareSubject,
} from './shareRules';

const article: ShareSubject = { kind: 'card', id: 'c1', title: 'An essay', memo: false };
const memo: ShareSubject = { kind: 'card', id: 'c2', title: 'A memo', memo: true };
const textMark: ShareSubject = { kind: 'mark', id: 'm1', title: 'Rivers' };
const imageMark: ShareSubject = { kind: 'mark', id: 'm2', title: '' };

describe('share sheet rules', () => {
  it.each([
    ['an article', article, UnishareType.Link, 'link'],
    ['a memo', memo, UnishareType.Link, 'link'],
    ['a text mark', textMark, UnishareType.Link, 'link'],
    ['an image mark (no title)', imageMark, UnishareType.Image, 'image'],
  ] as const)('%s uses the %s form', (_, subject, type, slot) => {
    expect(shareTypeOf(subject)).toBe(type);
    const detail = {
      link: { url: 'L', allowAccess: true },
      image: { url: 'I', allowAccess: true },
    };
    expect(formOf(detail, subject)?.url).toBe(slot === 'link' ? 'L' : 'I');
  });

  it('reads a form without an address as not made yet', () => {
    expect(formOf({ link: null, image: null }, article)).toBeUndefined();
    expect(formOf({ link: { url: '', allowAccess: true } }, article)).toBeUndefined();
    expect(formOf(undefined, article)).toBeUndefined();
  });

  it.each([
    ['article, highlights hidden', article, false, { highlight: true, note: false }],
    ['article, highlights shown', article, true, { highlight: true, note: true }],
    ['memo: access only', memo, true, { highlight: false, note: false }],
    ['text mark', textMark, false, { highlight: false, note: true }],
    ['image mark', imageMark, false, { highlight: false, note: true }],
  ] as const)('switches of %s', (_, subject, showHighlight, expected) => {
    expect(visibleSwitches(subject, { url: 'u', allowAccess: true, showHighlight })).toEqual(
      expected,
    );
  });

  it.each([
    ['access off', 'access', false, { allowAccess: false }],
    [
      'highlights on keeps notes as they are',
      'highlight',
      true,
      { allowAccess: true, showHighlight: true },
    ],
    [
      'highlights off hides notes too',
      'highlight',
      false,
      { allowAccess: true, showHighlight: false, showNote: false },
    ],
    ['notes on', 'note', true, { allowAccess: true, showNote: true }],
  ] as const)('%s', (_, which, on, expected) => {
    expect(switchChange({ url: 'u', allowAccess: true }, which, on)).toEqual(expected);
  });

  it('sends the current access with every other switch', () => {
    expect(switchChange({ url: 'u', allowAccess: false }, 'note', true)).toEqual({
      allowAccess: false,
      showNote: true,
    });
  });

  it.each([
    [1, '#ffd845'],
    [5, '#cdb5ff'],
    [6, '#ffdfac'],
    [10, '#aca3ff'],
    [0, '#ffd845'],
  ])('colour type %i draws %s', (colorType, color) => {
    expect(markBarColor(colorType)).toBe(color);
  });
});
