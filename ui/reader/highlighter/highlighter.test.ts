import { describe, expect, it } from 'vitest';
import { createVantuHighlighter, identifyImages, type MarkPlace } from './highlighter';
import { countedTextNodes } from './positions';

const ARTICLE =
  '<h2>Tides</h2>' +
  '<p>The sea rises and falls. The <b>moon</b> pulls the <a href="#w">water</a> toward it.</p>' +
  '<p>The sea rises and falls. Twice a day, mostly.</p>' +
  '<ul><li>Spring tides</li><li>Neap <i>tides</i></li></ul>' +
  '<table><tbody><tr><td>High 06:12</td><td>Low 12:30</td></tr></tbody></table>' +
  '<pre><code>tide(moon, sun)</code></pre>';

function article(html = ARTICLE) {
  const root = document.createElement('div');
  root.className = 'reader-page';
  root.innerHTML = html;
  document.body.replaceChildren(root);
  return root;
}

/** A range from the `from`-th character of the first element matching `start` to the `to`-th of `end`. */
function rangeIn(root: Element, start: string, from: number, end: string, to: number): Range {
  const point = (selector: string, offset: number) => {
    let left = offset;
    for (const node of countedTextNodes(root.querySelector(selector)!)) {
      if (left <= node.length) return [node, left] as const;
      left -= node.length;
    }
    throw new Error(`no offset ${offset} in ${selector}`);
  };
  const range = document.createRange();
  range.setStart(...point(start, from));
  range.setEnd(...point(end, to));
  return range;
}

const markedText = (root: Element, id: string) =>
  [...root.querySelectorAll(`[data-mark-id="${id}"]`)].map((span) => span.textContent).join('|');

const mark = (id: string) => ({ markId: id, colorType: 1, sourceType: 0 });

describe('marks survive a reload', () => {
  it.each([
    ['within one text node', 'p', 4, 'p', 20, 'sea rises and fa'],
    ['across inline formatting and a link', 'p', 29, 'p', 49, 'moon| pulls the |water'],
    ['across blocks', 'p:nth-of-type(1)', 50, 'p:nth-of-type(2)', 7, 'toward it.|The sea'],
    ['inside a list', 'li:nth-child(2)', 0, 'li:nth-child(2)', 10, 'Neap |tides'],
    ['across table cells', 'td', 5, 'td:nth-child(2)', 3, '06:12|Low'],
    ['inside code', 'code', 5, 'code', 9, 'moon'],
    [
      'the same sentence the second time',
      'p:nth-of-type(2)',
      0,
      'p:nth-of-type(2)',
      24,
      'The sea rises and falls.',
    ],
  ])('%s', (_, start, from, end, to, text) => {
    const first = article();
    const stored = createVantuHighlighter({ container: first }).markRange(
      rangeIn(first, start, from, end, to),
      mark('m1'),
    ) as MarkPlace;
    expect(markedText(first, 'm1')).toBe(text);
    const drawn = first.innerHTML;

    // A fresh page: by position, then by text alone as older marks without positions are.
    for (const record of [
      stored,
      { ...stored, startParentTagName: undefined, endParentTagName: undefined },
    ]) {
      const again = article();
      const highlighter = createVantuHighlighter({ container: again });
      expect(highlighter.restoreMark(record)).not.toBeNull();
      expect(again.innerHTML).toBe(drawn);
      highlighter.removeMark('m1');
      expect(again.innerHTML).toBe(article().innerHTML);
    }
  });

  it('counts the repeated sentence so the second one is restored, not the first', () => {
    const root = article();
    const stored = createVantuHighlighter({ container: root }).markRange(
      rangeIn(root, 'p:nth-of-type(2)', 0, 'p:nth-of-type(2)', 24),
      mark('m1'),
    );
    expect(stored).toMatchObject({ matchText: 'The sea rises and falls.', matchIndex: 1 });
  });

  it('overlapping and adjacent marks keep each other in place', () => {
    const root = article();
    const highlighter = createVantuHighlighter({ container: root });
    const records = [
      highlighter.markRange(rangeIn(root, 'p', 4, 'p', 20), mark('a')),
      highlighter.markRange(rangeIn(root, 'p', 10, 'p', 30), mark('b')),
      highlighter.markRange(rangeIn(root, 'p', 30, 'p', 33), mark('c')),
    ] as MarkPlace[];
    const drawn = root.innerHTML;
    expect(markedText(root, 'b')).toBe('ses and fa|lls. The |m');

    const again = article();
    const restorer = createVantuHighlighter({ container: again });
    records.forEach((record) => expect(restorer.restoreMark(record)).not.toBeNull());
    expect(again.innerHTML).toBe(drawn);
    ['b', 'a', 'c'].forEach((id) => restorer.removeMark(id));
    expect(again.innerHTML).toBe(article().innerHTML);
  });

  it('a mark whose words changed is found where they still are, or not drawn at all', () => {
    const root = article();
    const stored = createVantuHighlighter({ container: root }).markRange(
      rangeIn(root, 'p', 29, 'p', 49),
      mark('m1'),
    ) as MarkPlace;

    // A sentence put in front moves the words: found by text, drawn over the same words.
    const moved = article(ARTICLE.replace('<p>The sea', '<p>Intro. The sea'));
    expect(createVantuHighlighter({ container: moved }).restoreMark(stored)).not.toBeNull();
    expect(markedText(moved, 'm1')).toBe('moon| pulls the |water');

    // The words are gone: nothing is drawn anywhere.
    const changed = article(ARTICLE.replace('pulls the', 'lifts the'));
    expect(createVantuHighlighter({ container: changed }).restoreMark(stored)).toBeNull();
    expect(changed.querySelector('[data-mark-id]')).toBeNull();
  });
});

describe('note icons, pictures and visibility', () => {
  it('a note icon counts for nothing: later marks keep their positions and reload the same', () => {
    const root = article();
    const highlighter = createVantuHighlighter({ container: root });
    highlighter.markRange(rangeIn(root, 'p', 4, 'p', 7), mark('a'));
    highlighter._addMarkNoteIcon('a');
    const later = highlighter.markRange(rangeIn(root, 'p', 8, 'p', 13), mark('b')) as MarkPlace;
    expect(later).toMatchObject({
      startParentTagName: 'P',
      startParentIndex: 0,
      startTextOffset: 8,
    });
    expect(root.querySelectorAll('.markNote .markNoteDot.reader-mark-ignore')).toHaveLength(3);
    expect(markedText(root, 'b')).toBe('rises');

    const again = article();
    expect(createVantuHighlighter({ container: again }).restoreMark(later)).not.toBeNull();
    expect(markedText(again, 'b')).toBe('rises');
    highlighter._removeMarkNoteIcon('a');
    expect(root.querySelector('.markNote')).toBeNull();
  });

  it('pictures get lasting ids by their source; inline data pictures are left alone', () => {
    const root = article(
      '<p><img src="https://a.example/1.png"><img src="data:image/png;base64,AA"><img data-vantu-image-src="https://a.example/2.png" src="x"></p>',
    );
    identifyImages(root);
    const images = [...root.querySelectorAll('img')];
    expect(images.map((image) => image.getAttribute('data-vantu-image-index'))).toEqual([
      '0',
      null,
      '1',
    ]);
    // MD5 of the source, worked out independently.
    expect(images[0].getAttribute('data-vantu-image-id')).toBe('f21432515499dbcd67da55da396d1398');
    expect(images[2].getAttribute('data-vantu-image-id')).not.toBe(
      images[0].getAttribute('data-vantu-image-id'),
    );

    const highlighter = createVantuHighlighter({ container: root });
    const id = images[2].getAttribute('data-vantu-image-id')!;
    expect(highlighter.markImage(id, mark('img'))).toMatchObject({
      type: 1,
      startParentTagName: id,
    });
    expect(highlighter.markImage(id, mark('again'))).toBeNull();
    expect(highlighter.getMarkNodes('img')[0].getAttribute('data-mark-type')).toBe('image');
    highlighter.hideAllMarks();
    expect(highlighter.getMarkNodes('img')[0].getAttribute('data-mark-visibility')).toBe('hidden');
    highlighter.updateMark('img', { colorType: 3 });
    expect(highlighter.getMarkNodes('img')[0].getAttribute('data-mark-color-type')).toBe('3');
  });
});

describe('records the reader keeps and sends', () => {
  it('a mark as the service returns it (its id as markID, the shown text only) is drawn back', () => {
    const root = article();
    const stored = createVantuHighlighter({ container: root }).markRange(
      rangeIn(root, 'p:nth-of-type(1)', 50, 'p:nth-of-type(2)', 7),
      mark('m1'),
    ) as MarkPlace;
    expect(stored.text).toBe('toward it.\nThe sea');
    const drawn = root.innerHTML;

    const { markId, matchText, matchIndex, ...fromService } = stored;
    void [matchText, matchIndex];
    const again = article();
    const highlighter = createVantuHighlighter({ container: again });
    expect(highlighter.restoreMarks([{ ...fromService, markID: markId }])).toHaveLength(1);
    expect(again.innerHTML).toBe(drawn);
    expect(highlighter.getMark(markId)).toMatchObject({ markId, text: 'toward it.\nThe sea' });
  });

  it('lists drawn marks in reading order, then the lost ones oldest first', () => {
    const root = article();
    const highlighter = createVantuHighlighter({ container: root });
    const later = highlighter.markRange(rangeIn(root, 'li', 0, 'li', 6), mark('later'));
    const earlier = highlighter.markRange(rangeIn(root, 'h2', 0, 'h2', 5), mark('earlier'));
    expect([earlier?.seq, later?.seq]).toEqual([0, 1]);

    const lost = (id: string, createTime: string) => ({
      ...(later as MarkPlace),
      markId: id,
      text: 'Words no longer here',
      matchText: 'Words no longer here',
      createTime,
    });
    const again = article();
    const restorer = createVantuHighlighter({ container: again });
    const drawnNow = restorer.restoreMarks([
      lost('new', '2026-02-01T00:00:00:000Z'),
      later as MarkPlace,
      lost('old', '2025-01-01T00:00:00:000Z'),
      earlier as MarkPlace,
    ]);
    expect(drawnNow.map((m) => m.markId)).toEqual(['later', 'earlier']);
    const byTime = (a: MarkPlace, b: MarkPlace) =>
      (a.createTime ?? '').localeCompare(b.createTime ?? '');
    expect(restorer.getMarks({ compareInvalidMarks: byTime }).map((m) => m.markId)).toEqual([
      'earlier',
      'later',
      'old',
      'new',
    ]);
    expect(again.querySelectorAll('[data-mark-id="new"], [data-mark-id="old"]')).toHaveLength(0);
  });

  it('the service id replaces the client id on the spans, the note icon and the record', () => {
    const root = article();
    const highlighter = createVantuHighlighter({ container: root });
    highlighter.markRange(rangeIn(root, 'p', 4, 'p', 7), mark('client'));
    highlighter.updateMark('client', { noteText: 'why' });
    const merged = highlighter.updateMark('client', {
      markId: '1234567890123456789',
      colorType: 4,
    });
    expect(merged).toMatchObject({ markId: '1234567890123456789', noteText: 'why', colorType: 4 });
    expect(highlighter.getMark('client')).toBeUndefined();
    expect(root.querySelector('[data-mark-id="client"]')).toBeNull();
    const span = highlighter.getMarkNodes('1234567890123456789')[0];
    expect(span.getAttribute('data-mark-color-type')).toBe('4');
    expect(span.querySelector('.markNote')?.getAttribute('data-note-mark-id')).toBe(
      '1234567890123456789',
    );
    highlighter.updateMark('1234567890123456789', { noteText: '' });
    expect(root.querySelector('.markNote')).toBeNull();
  });

  it('two marks ending on the same character share one note icon, which outlives either', () => {
    const root = article();
    const highlighter = createVantuHighlighter({ container: root });
    highlighter.markRange(rangeIn(root, 'p', 4, 'p', 24), mark('long'));
    highlighter.markRange(rangeIn(root, 'p', 18, 'p', 24), mark('short'));
    highlighter.updateMark('long', { noteText: 'one' });
    highlighter.updateMark('short', { noteText: 'two' });
    const icons = root.querySelectorAll('.markNote');
    expect(icons).toHaveLength(1);
    expect(icons[0].getAttribute('data-note-mark-id')).toBe('long,short');

    highlighter.removeMark('long');
    expect(root.querySelectorAll('.markNote')).toHaveLength(1);
    expect(root.querySelector('.markNote')?.getAttribute('data-note-mark-id')).toBe('short');
    expect(
      root.querySelector('.markNote')?.closest('[data-mark-id]')?.getAttribute('data-mark-id'),
    ).toBe('short');
    highlighter.removeMark('short');
    expect(root.innerHTML).toBe(article().innerHTML);
  });

  it('a blank selection or one inside ignored elements marks nothing', () => {
    const root = article('<p>One  <span class="reader-mark-ignore">skip</span> two</p>');
    const highlighter = createVantuHighlighter({ container: root });
    const range = document.createRange();
    const first = root.querySelector('p')!.firstChild as Text;
    range.setStart(first, 3);
    range.setEnd(first, 5);
    expect(highlighter.markRange(range, mark('blank'))).toBeNull();
    range.selectNodeContents(root.querySelector('.reader-mark-ignore')!);
    expect(highlighter.markRange(range, mark('ignored'))).toBeNull();
    expect(root.querySelector('[data-mark-id]')).toBeNull();
  });

  it('of two pictures with one source, the one marked is the one drawn again', () => {
    const html =
      '<p><img src="https://a.example/tide.png" data-index="0"></p><p>Between.</p>' +
      '<p><img src="https://a.example/tide.png" data-index="1"></p>';
    const root = article(html);
    const highlighter = createVantuHighlighter({ container: root });
    const second = root.querySelectorAll('img')[1];
    const stored = highlighter.markImage(second.getAttribute('data-vantu-image-id')!, {
      ...mark('pic'),
      imageIndex: 1,
    }) as MarkPlace;
    expect(stored).toMatchObject({
      type: 1,
      startParentIndex: 1,
      url: 'https://a.example/tide.png',
    });
    expect(second.parentElement?.getAttribute('data-mark-id')).toBe('pic');

    const again = article(html);
    createVantuHighlighter({ container: again }).restoreMarks([stored]);
    expect(again.querySelectorAll('img')[1].parentElement?.getAttribute('data-mark-id')).toBe(
      'pic',
    );
    expect(again.querySelectorAll('img')[0].parentElement?.tagName).toBe('P');
  });
});
