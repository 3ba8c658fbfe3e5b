import { describe, expect, it } from 'vitest';
import { anchorId, collectHeadings, currentSection, textHash } from './outlineRules';

describe('outline anchors', () => {
  it.each([
    ['', 0],
    ['a', 97],
    ['ab', 97 * 31 + 98],
    // Wraps at 32 bits and reads unsigned (worked out independently with big integers).
    ['The quick brown fox jumps over the lazy dog', 3685539155],
    ['标题', (0x6807 * 31 + 0x9898) >>> 0],
  ])('hashes %j to %i', (text, hash) => {
    expect(textHash(text)).toBe(hash);
  });

  it('names each heading by its trimmed text and position', () => {
    const root = document.createElement('div');
    root.innerHTML =
      '<h1>Title</h1><h2> Intro </h2><p>x</p><h3>   </h3><h4>Intro</h4><h6>Deep</h6>';
    const headings = collectHeadings(root);
    expect(headings).toEqual([
      { id: anchorId('Intro', 0), text: 'Intro', depth: 1 },
      { id: anchorId('Intro', 1), text: 'Intro', depth: 3 },
      { id: anchorId('Deep', 2), text: 'Deep', depth: 5 },
    ]);
    expect(anchorId('Intro', 1)).toBe(`${textHash('Intro').toString(36)}-1`);
    expect(root.querySelector('h4')?.getAttribute('data-vantu-anchor-id')).toBe(headings[1].id);
  });
});

describe('current section', () => {
  // Sections 0–1000, 1000–1300, 1300–3000, content ends at 3000; the view is 800 high.
  const tops = [0, 1000, 1300];
  it.each([
    ['top of the page', 0, 0],
    ['first section still fills the view', 150, 0],
    ['first ends past the middle of the view: still current', 500, 0],
    ['first ends before the middle: the next, wholly visible', 700, 1],
    ['inside the long last section', 1800, 2],
    ['a short section wholly in view wins', 950, 1],
  ])('%s', (_, scrollTop, section) => {
    expect(currentSection(tops, 3000, scrollTop, 800)).toBe(section);
  });
});
