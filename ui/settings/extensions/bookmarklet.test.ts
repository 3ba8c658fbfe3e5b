import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildBookmarklet, defaultHeight, type BookmarkletOptions } from './bookmarklet';

/** Runs a bookmarklet on the current document as a browser would; gives what it opened. */
function click(address: string) {
  expect(address.startsWith('javascript:')).toBe(true);
  const open = vi.spyOn(window, 'open').mockReturnValue(null);
  new Function(decodeURIComponent(address.slice('javascript:'.length)))();
  expect(open).toHaveBeenCalledTimes(1);
  const [url, name, features] = open.mock.calls[0]!;
  return { url: new URL(String(url)), href: String(url), name, features };
}

function page({ title, description }: { title: string; description?: string }) {
  document.head.innerHTML =
    description === undefined
      ? ''
      : `<meta name="description" content="${description.replace(/"/g, '&quot;')}">`;
  document.title = title;
}

afterEach(() => {
  vi.restoreAllMocks();
  window.getSelection()?.removeAllRanges();
  document.body.innerHTML = '';
});

describe('buildBookmarklet', () => {
  const home = 'http://127.0.0.1:4100/my';

  it('opens the quick-save page with the page, the options and the window size', () => {
    page({ title: 'A page & more', description: 'What it is about' });
    const opened = click(
      buildBookmarklet({
        homePage: home,
        groupId: '42',
        tags: 'read later,work/notes',
        starTarget: true,
        editable: false,
        height: 100,
      }),
    );
    expect(opened.href.startsWith(`${home}/tool/collection?url=`)).toBe(true);
    expect(Object.fromEntries(opened.url.searchParams)).toEqual({
      url: window.location.href,
      title: 'A page & more',
      description: 'What it is about',
      groupId: '42',
      tags: 'read later,work/notes',
      starTarget: 'true',
      editable: 'false',
    });
    expect(opened.name).toBe('vantu');
    expect(opened.features).toBe(
      'toolbar=no,location=no,menubar=no,resizable=no,width=300,height=100',
    );
  });

  it.each<[string, BookmarkletOptions, Record<string, string>]>([
    [
      'defaults',
      { homePage: home },
      { groupId: '', tags: '', starTarget: 'false', editable: 'true' },
    ],
    ['a trailing slash on the home page', { homePage: `${home}/` }, { editable: 'true' }],
  ])('%s', (_, options, expected) => {
    page({ title: 'T' });
    const opened = click(buildBookmarklet(options));
    expect(opened.url.pathname).toBe('/my/tool/collection');
    expect(Object.fromEntries(opened.url.searchParams)).toMatchObject(expected);
  });

  it('prefers the selected text to the description, and cuts long text at 500 characters', () => {
    page({ title: 'T', description: 'd'.repeat(600) });
    expect(click(buildBookmarklet({ homePage: home })).url.searchParams.get('description')).toBe(
      `${'d'.repeat(500)}...`,
    );
    vi.restoreAllMocks();

    document.body.innerHTML = '<p id="p">the chosen words</p>';
    const range = document.createRange();
    range.selectNodeContents(document.getElementById('p')!);
    window.getSelection()!.addRange(range);
    expect(click(buildBookmarklet({ homePage: home })).url.searchParams.get('description')).toBe(
      'the chosen words',
    );
  });

  it('sends an empty description when the page has none and nothing is selected', () => {
    page({ title: 'T' });
    expect(click(buildBookmarklet({ homePage: home })).url.searchParams.get('description')).toBe(
      '',
    );
  });

  it.each([
    ['a quote ending the literal', `http://h.example/"+alert(1)+"`],
    ['a single quote and a parenthesis', `http://h.example/');alert(1);('`],
    ['a script element', 'http://h.example/</script><script>alert(1)</script>'],
    ['a percent sign and a line break', 'http://h.example/%27\n%0aalert(1)'],
    ['a backslash before a quote', 'http://h.example/\\"+alert(1)//x'],
  ])('keeps a home page with %s as text', (_, homePage) => {
    page({ title: 'T' });
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    const opened = click(
      buildBookmarklet({ homePage, tags: `"+alert(2)+"`, groupId: "');alert(3)//" }),
    );
    expect(alert).not.toHaveBeenCalled();
    expect(opened.href.startsWith(`${homePage}/tool/collection?url=`)).toBe(true);
    expect(opened.href).toContain(`&tags=${encodeURIComponent(`"+alert(2)+"`)}`);
  });
});

describe('defaultHeight', () => {
  it.each([
    [
      'Safari',
      'Mozilla/5.0 (Macintosh) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15',
      385,
    ],
    [
      'Chrome',
      'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36',
      365,
    ],
    ['Firefox', 'Mozilla/5.0 (X11; Linux x86_64; rv:120.0) Gecko/20100101 Firefox/120.0', 365],
  ])('%s', (_, agent, height) => {
    expect(defaultHeight(agent)).toBe(height);
  });
});
