import { describe, expect, it } from 'vitest';
import {
  chooseTagPath,
  isTagMode,
  nextBoxText,
  relatedLists,
  tagFilterArea,
  tagFilterText,
  tagTerms,
  typedPaths,
} from './searchText';

describe('typing in the search box', () => {
  it.each([
    ['a "#" right after a term gets a space', '#books', '#books#', '#books #'],
    ['one space before "#" stays', '#books ', '#books #', '#books #'],
    ['several spaces shrink to one', '#books   ', '#books   #', '#books #'],
    ['"##" at the start stays plain text', '#', '##', '##'],
    ['plain text is left alone', 'tide', 'tide#', 'tide#'],
    ['deleting is always taken', '#books #', '#books ', '#books '],
    ['beyond 50 characters nothing is taken', 'x'.repeat(50), `${'x'.repeat(50)}y`, 'x'.repeat(50)],
    ['a paste that stays within the limit is taken', '', 'x'.repeat(50), 'x'.repeat(50)],
  ])('%s', (_, before, typed, after) => {
    expect(nextBoxText(before, typed)).toBe(after);
  });

  it.each([
    ['#', true],
    ['#reading/books', true],
    ['##', false],
    ['##hashtag', false],
    ['plain', false],
    ['', false],
  ])('%j is tag mode: %s', (text, tagMode) => {
    expect(isTagMode(text)).toBe(tagMode);
  });
});

describe('tag-mode text', () => {
  it.each([
    ['#', [], ''],
    ['#read', [], 'read'],
    ['#reading/books #', ['reading/books'], ''],
    ['#reading/books #wo', ['reading/books'], 'wo'],
    ['#a #b #c ', ['a', 'b'], 'c '],
  ])('%j: paths %j, term %j', (text, paths, term) => {
    expect(tagTerms(text)).toEqual({ paths, term });
  });

  it.each([
    ['#', 'reading/books', '#reading/books'],
    ['#reading/books #', 'work', '#reading/books #work'],
    ['#reading/books #wo', 'work/notes', '#reading/books #work/notes'],
  ])('choosing in %j puts %j in place of the term', (text, path, after) => {
    expect(chooseTagPath(text, path)).toBe(after);
  });

  it('reads every typed path and writes them back from a tag filter route', () => {
    expect(typedPaths('#reading/books #work ')).toEqual(['reading/books', 'work']);
    expect(typedPaths('#reading/books #')).toEqual(['reading/books']);
    expect(tagFilterText('reading/books+work')).toBe('#reading/books #work');
  });

  it.each([
    ['/inbox', null, 'collection'],
    ['/tag', null, 'tag'],
    ['/highlights/all', null, 'annotation'],
    ['/archive/all', null, 'archive'],
    ['/tagfilter', 'tag', 'tag'],
    ['/tagfilter', null, 'collection'],
  ])('a tag search from %s (navi %s) keeps the %s sidebar', (path, navi, area) => {
    expect(tagFilterArea(path, navi)).toBe(area);
  });
});

describe('related lists', () => {
  const entries = [
    { name: 'Reading' },
    { name: 'Bread recipes' },
    { name: 'Travel' },
    { name: 'Read' },
  ];

  it('match without regard to case, earliest match first', () => {
    expect(relatedLists(entries, 'READ').map((entry) => entry.name)).toEqual([
      'Reading',
      'Read',
      'Bread recipes',
    ]);
    expect(relatedLists(entries, 'read').map((entry) => entry.name)).toEqual([
      'Reading',
      'Read',
      'Bread recipes',
    ]);
  });

  it('keep the eight best', () => {
    const many = Array.from({ length: 12 }, (_, i) => ({ name: `note ${i}` }));
    expect(relatedLists(many, 'note')).toHaveLength(8);
    expect(relatedLists(many, '')).toEqual([]);
  });
});
