import { describe, expect, it } from 'vitest';
import { defaultTagsLabel, mailAddress, mailPrefix, prefixSavable } from './mailRules';

describe('mailPrefix', () => {
  it.each([
    ['reader', 'reader'],
    ['  my reader  box ', 'myreaderbox'],
    ['Reader.Box', 'reader.box'],
    ['tab\tand\nnewline', 'tabandnewline'],
    ['a'.repeat(40), 'a'.repeat(30)],
    [`${'b'.repeat(29)} cd`, `${'b'.repeat(29)}c`],
    ['   ', ''],
  ])('%j is kept as %j', (typed, kept) => {
    expect(mailPrefix(typed)).toBe(kept);
  });
});

describe('prefixSavable', () => {
  it.each([
    ['', undefined, false],
    ['', 'stored', false],
    ['stored', 'stored', false],
    ['fresh', 'stored', true],
    ['fresh', undefined, true],
    ['fresh', '', true],
  ])('%j over %j: %s', (prefix, stored, savable) => {
    expect(prefixSavable(prefix, stored)).toBe(savable);
  });
});

describe('mail labels', () => {
  const t = (key: string, values?: Record<string, unknown>) =>
    values ? `${key}:${JSON.stringify(values)}` : key;

  it('joins the address', () => {
    expect(mailAddress('reader', 'mail.example')).toBe('reader@mail.example');
  });

  it.each([
    [[], 'tjbq添加标签'],
    [['work/notes'], 'work/notes'],
    [['a', 'b', 'c'], 'gbq个标签:{"count":3}'],
  ])('default tags %j read %j', (names, label) => {
    expect(defaultTagsLabel(names, t)).toBe(label);
  });
});
