import { QueryClientProvider } from '@tanstack/react-query';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createQueryClient } from '../../model/queryCache';
import type { Mark } from '../../model/wire';
import { setLanguage } from '../../presentation/i18n/translate';
import { clearToasts, fakeService, routeOf, shownToasts, type SentRequest } from '../../test/api';
import { appEvents } from '../../shell/appEvents';
import { ArticleView } from '../ArticleView';
import { markState } from './markState';

const HTML =
  '<p>The sea rises and falls.</p>' +
  '<p>The <a href="https://tides.example/moon">moon pulls</a> the water.</p>' +
  '<p>Twice a day, mostly.</p>';

const STORED_ID = '1234567890123456789';
const ok = (data: unknown = null) => ({ body: { code: 200, message: '', data } });
const refused = (code: number) => ({ body: { code, message: '', data: null } });

type Answer = ReturnType<typeof ok>;

function service(answers: Record<string, Answer> = {}) {
  return fakeService((request: SentRequest) => {
    const route = routeOf(request);
    if (answers[route]) return answers[route];
    if (route === '/articleMark/new')
      return ok({ mark: { markId: STORED_ID, cardId: 'c1', index: 0, createTime: 'now' } });
    return ok();
  });
}

const formOf = (request: SentRequest) => Object.fromEntries(new URLSearchParams(request.body));
const sentTo = (sent: SentRequest[], route: string) =>
  sent.filter((request) => routeOf(request) === route);

/** What jsdom lacks and the web view has: range boxes and resize observers (the note's text area). */
function stubLayout() {
  Range.prototype.getBoundingClientRect ??= () => new DOMRect(100, 300, 120, 20);
  vi.stubGlobal(
    'ResizeObserver',
    class {
      observe() {}
      unobserve() {}
      disconnect() {}
    },
  );
}

function openArticle(html = HTML, marks: Partial<Mark>[] = []) {
  render(
    <QueryClientProvider client={createQueryClient()}>
      <div id="vantu-reader">
        <ArticleView
          html={html}
          cardId="c1"
          marks={marks as Mark[]}
          layoutKey="k"
          mediaTextOpen
          onImagesSettled={() => {}}
          onContentShown={() => {}}
          onOpenImage={() => {}}
          onDownload={() => {}}
        />
      </div>
    </QueryClientProvider>,
  );
  return document.querySelector<HTMLElement>('.reader-page')!;
}

/** Selects characters `from`–`to` of the first text node under `selector` and lets go of the mouse. */
function select(root: HTMLElement, selector: string, from: number, to: number) {
  const element = root.querySelector(selector)!;
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  const text = walker.nextNode() as Text;
  const range = document.createRange();
  range.setStart(text, from);
  range.setEnd(text, to);
  const selection = document.getSelection()!;
  selection.removeAllRanges();
  selection.addRange(range);
  fireEvent.mouseUp(element);
}

const marked = (root: HTMLElement) =>
  [...root.querySelectorAll('[data-mark-id]')].map((span) => [
    span.getAttribute('data-mark-id'),
    span.textContent,
  ]);

const storedMark = (fields: Partial<Mark>): Partial<Mark> => ({
  markID: STORED_ID,
  type: 0,
  colorType: 2,
  sourceType: 0,
  text: 'rises and falls',
  noteText: null,
  startParentTagName: 'P',
  startParentIndex: 0,
  startTextOffset: 8,
  endParentTagName: 'P',
  endParentIndex: 0,
  endTextOffset: 23,
  createTime: '2026-01-01T00:00:00:000Z',
  ...fields,
});

describe('marking an article', () => {
  beforeEach(() => {
    setLanguage('en');
    stubLayout();
  });
  afterEach(() => {
    cleanup();
    clearToasts();
    document.getSelection()?.removeAllRanges();
    vi.unstubAllGlobals();
  });

  it('a chosen colour marks the selection, saves it and takes the service id', async () => {
    const sent = service();
    const root = openArticle();
    select(root, 'p', 8, 23);
    const tooltip = await screen.findByRole('toolbar', { name: 'Highlight' });
    fireEvent.click(within(tooltip).getByRole('button', { name: 'Blue' }));

    await waitFor(() => expect(marked(root)).toEqual([[STORED_ID, 'rises and falls']]));
    const [create] = sentTo(sent, '/articleMark/new');
    expect(formOf(create)).toMatchObject({
      cardId: 'c1',
      startParentTagName: 'P',
      startParentIndex: '0',
      startTextOffset: '8',
      endTextOffset: '23',
      text: 'rises and falls',
      colorType: '3',
      type: '0',
      links: '[]',
    });
    expect(root.querySelector('[data-mark-id]')?.getAttribute('data-mark-color-type')).toBe('3');
    expect(markState.getState().markList.map((mark) => mark.markID)).toEqual([STORED_ID]);
    expect(localStorage.getItem('vantu_mark_color_type')).toBe('3');
  });

  it('sends the address of a link the marked words lie in', async () => {
    const sent = service();
    const root = openArticle();
    select(root, 'a', 0, 4);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Highlight' }),
    );
    await waitFor(() => expect(sentTo(sent, '/articleMark/new')).toHaveLength(1));
    expect(formOf(sentTo(sent, '/articleMark/new')[0]).links).toBe(
      JSON.stringify(['https://tides.example/moon']),
    );
  });

  it.each([
    ['a refusal', refused(-1), 'Unable to annotate'],
    ['a note too long', refused(-3000), 'This annotation has exceeded the 8000 character limit.'],
  ])('%s takes the drawn mark away again and says so', async (_, answer, message) => {
    service({ '/articleMark/new': answer });
    const root = openArticle();
    const before = root.innerHTML;
    select(root, 'p', 8, 23);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Highlight' }),
    );
    await waitFor(() => expect(shownToasts()).toContainEqual(['error', message]));
    expect(root.innerHTML).toBe(before);
    expect(markState.getState().markList).toEqual([]);
  });

  it('a picture is marked whole and saved with its address', async () => {
    const sent = service();
    const root = openArticle(
      '<p>Before.</p><p><img src="https://a.example/tide.png" alt="tide"></p>',
    );
    const image = root.querySelector('img')!;
    fireEvent.mouseUp(image);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Highlight' }),
    );
    await waitFor(() => expect(sentTo(sent, '/articleMark/new')).toHaveLength(1));
    expect(formOf(sentTo(sent, '/articleMark/new')[0])).toMatchObject({
      type: '1',
      url: 'https://a.example/tide.png',
      startParentTagName: image.getAttribute('data-vantu-image-id'),
      text: '',
    });
    await waitFor(() => expect(image.parentElement?.getAttribute('data-mark-id')).toBe(STORED_ID));
    expect(image.parentElement?.getAttribute('data-mark-type')).toBe('image');
  });

  it('a selection made with the keyboard gets the tooltip and its focus; Escape closes it', async () => {
    service();
    const root = openArticle();
    const text = root.querySelector('p')!.firstChild as Text;
    const range = document.createRange();
    range.setStart(text, 4);
    range.setEnd(text, 7);
    document.getSelection()!.addRange(range);
    fireEvent.keyUp(root, { key: 'ArrowRight', shiftKey: true });
    const tooltip = await screen.findByRole('toolbar');
    expect(document.activeElement).toBe(document.body);
    fireEvent.keyUp(root, { key: 'Shift' });
    await waitFor(() =>
      expect(document.activeElement).toBe(within(tooltip).getByRole('button', { name: 'Yellow' })),
    );
    const closed = vi.fn();
    window.addEventListener('keydown', closed);
    fireEvent.keyDown(window, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByRole('toolbar')).toBeNull());
    // The reader's own Escape (closing the reader) does not fire as well.
    expect(closed).not.toHaveBeenCalled();
    window.removeEventListener('keydown', closed);
  });

  it('a blank selection offers nothing to mark', () => {
    service();
    const root = openArticle('<p>The sea.</p><p>   </p>');
    select(root, 'p:nth-of-type(2)', 0, 3);
    expect(screen.queryByRole('toolbar')).toBeNull();
    expect(root.querySelector('[data-mark-id]')).toBeNull();
  });
});

describe('stored marks', () => {
  beforeEach(() => {
    setLanguage('en');
    stubLayout();
  });
  afterEach(() => {
    cleanup();
    clearToasts();
    vi.unstubAllGlobals();
  });

  it('are drawn on opening; ghost highlights are drawn but not listed', () => {
    service();
    const root = openArticle(HTML, [
      storedMark({ noteText: 'why' }),
      storedMark({
        markID: '9999999999999999999',
        sourceType: 1,
        text: 'Twice',
        startParentIndex: 2,
        startTextOffset: 0,
        endParentIndex: 2,
        endTextOffset: 5,
      }),
    ]);
    expect(marked(root)).toEqual([
      [STORED_ID, 'rises and falls'],
      ['9999999999999999999', 'Twice'],
    ]);
    expect(root.querySelector('.markNote')?.getAttribute('data-note-mark-id')).toBe(STORED_ID);
    expect(markState.getState().markList.map((mark) => mark.markID)).toEqual([STORED_ID]);
  });

  it('deleting one with a note asks first; without a note it goes at once', async () => {
    const sent = service();
    const root = openArticle(HTML, [storedMark({ noteText: 'why' })]);
    fireEvent.click(root.querySelector('[data-mark-id]')!);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Remove Highlight' }),
    );
    const dialog = await screen.findByRole('dialog', { name: 'Delete Annotation' });
    expect(sentTo(sent, `/mark/delete/${STORED_ID}`)).toHaveLength(0);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(root.querySelector('[data-mark-id]')).toBeNull());
    expect(sentTo(sent, `/mark/delete/${STORED_ID}`)).toHaveLength(1);

    cleanup();
    const again = openArticle(HTML, [storedMark({})]);
    fireEvent.click(again.querySelector('[data-mark-id]')!);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Remove Highlight' }),
    );
    await waitFor(() => expect(again.querySelector('[data-mark-id]')).toBeNull());
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('a refused delete leaves the mark where it was', async () => {
    service({ [`/mark/delete/${STORED_ID}`]: refused(-1) });
    const root = openArticle(HTML, [storedMark({})]);
    fireEvent.click(root.querySelector('[data-mark-id]')!);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Remove Highlight' }),
    );
    await waitFor(() => expect(shownToasts()).toContainEqual(['error', 'Unable to delete']));
    expect(marked(root)).toEqual([[STORED_ID, 'rises and falls']]);
  });

  it('a refused recolour puts the old colour back', async () => {
    service({ '/mark/update': refused(-1) });
    const root = openArticle(HTML, [storedMark({ colorType: 2 })]);
    fireEvent.click(root.querySelector('[data-mark-id]')!);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Pink' }),
    );
    await waitFor(() => expect(markState.getState().markList[0]).toMatchObject({ colorType: 2 }));
    expect(root.querySelector('[data-mark-id]')?.getAttribute('data-mark-color-type')).toBe('2');
  });

  it('a note the service refuses is taken back and the user may edit it again', async () => {
    service({ '/mark/update': refused(-3000) });
    const root = openArticle(HTML, [storedMark({})]);
    fireEvent.click(root.querySelector('[data-mark-id]')!);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Note' }),
    );
    const area = await screen.findByRole('textbox', { name: 'Note' });
    fireEvent.change(area, { target: { value: 'far too long' } });
    fireEvent.blur(area);

    const dialog = await screen.findByRole('dialog', { name: 'Edit Note' });
    expect(dialog.textContent).toContain('Note has exceeded the 8000 character limit, re-edit?');
    expect(root.querySelector('.markNote')).toBeNull();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Re-edit' }));
    expect(
      ((await screen.findByRole('textbox', { name: 'Note' })) as HTMLTextAreaElement).value,
    ).toBe('far too long');
  });

  it('a note being written when the reader closes is back the next time its editor opens', async () => {
    const sent = service();
    const root = openArticle(HTML, [storedMark({})]);
    fireEvent.click(root.querySelector('[data-mark-id]')!);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Note' }),
    );
    fireEvent.change(await screen.findByRole('textbox', { name: 'Note' }), {
      target: { value: 'half a thought' },
    });
    cleanup();
    expect(sentTo(sent, '/mark/update')).toHaveLength(0);

    const again = openArticle(HTML, [storedMark({})]);
    fireEvent.click(again.querySelector('[data-mark-id]')!);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Note' }),
    );
    const area = (await screen.findByRole('textbox', { name: 'Note' })) as HTMLTextAreaElement;
    expect(area.value).toBe('half a thought');
    expect(localStorage.getItem('vantu_reader_temp_note_text')).toBeNull();
  });

  it('a ghost highlight the reader dislikes is deleted', async () => {
    const sent = service();
    const root = openArticle(HTML, [storedMark({ sourceType: 1 })]);
    fireEvent.click(root.querySelector('[data-mark-id]')!);
    fireEvent.click(
      within(await screen.findByRole('toolbar')).getByRole('button', { name: 'Dislike' }),
    );
    await waitFor(() =>
      expect(shownToasts()).toContainEqual(['success', 'The Ghost Highlight Removed']),
    );
    expect(sentTo(sent, `/mark/delete/${STORED_ID}`)).toHaveLength(1);
    expect(root.querySelector('[data-mark-id]')).toBeNull();
  });

  it('one note icon for two marks ending together lists both notes to choose from', async () => {
    service();
    const root = openArticle(HTML, [
      storedMark({ noteText: 'the long one' }),
      storedMark({
        markID: '2222222222222222222',
        text: 'falls',
        startTextOffset: 18,
        noteText: 'the short one',
      }),
    ]);
    const icons = root.querySelectorAll('.markNote');
    expect(icons).toHaveLength(1);
    fireEvent.click(icons[0]);
    const list = await screen.findByRole('list', { name: 'Note' });
    fireEvent.click(within(list).getByRole('button', { name: 'the short one' }));
    expect(await screen.findByRole('dialog', { name: 'Note' })).toHaveProperty(
      'textContent',
      'the short one',
    );
  });

  it('the assistant’s answer marks its range and becomes the note', async () => {
    const sent = service();
    const root = openArticle();
    const text = root.querySelector('p')!.firstChild as Text;
    const range = document.createRange();
    range.setStart(text, 4);
    range.setEnd(text, 7);
    appEvents.emit('CreateMark', { range, noteText: 'the answer' });
    await waitFor(() => expect(shownToasts()).toContainEqual(['success', 'Added to Note']));
    expect(formOf(sentTo(sent, '/articleMark/new')[0])).toMatchObject({ text: 'sea' });
    expect(formOf(sentTo(sent, '/mark/update')[0])).toMatchObject({
      markID: STORED_ID,
      noteText: 'the answer',
    });
    expect(root.querySelector('.markNote')?.getAttribute('data-note-mark-id')).toBe(STORED_ID);
  });

  it('keeping a ghost highlight makes it the user’s own, in the next colour', async () => {
    const sent = service();
    localStorage.setItem('vantu_mark_color_type', '5');
    const root = openArticle(HTML, [storedMark({ sourceType: 1, colorType: 0 })]);
    fireEvent.click(root.querySelector('[data-mark-id]')!);
    const tooltip = await screen.findByRole('toolbar');
    expect(within(tooltip).getByText('Ghost Highlights')).toBeTruthy();
    fireEvent.click(within(tooltip).getByRole('button', { name: 'Highlight' }));

    await waitFor(() =>
      expect(shownToasts()).toContainEqual(['success', 'Marked as My Highlight']),
    );
    expect(formOf(sentTo(sent, '/mark/update')[0])).toMatchObject({
      markID: STORED_ID,
      colorType: '5',
      sourceType: '2',
    });
    const span = root.querySelector('[data-mark-id]')!;
    expect(span.getAttribute('data-mark-source-type')).toBe('2');
    expect(markState.getState().markList.map((mark) => mark.markID)).toEqual([STORED_ID]);
  });
});
