import { describe, expect, it } from 'vitest';
import { sanitizeArticle } from './sanitize';

const parse = (html: string) => {
  const root = document.createElement('div');
  root.innerHTML = sanitizeArticle(html);
  return root;
};

describe('article sanitising', () => {
  it.each([
    ['inline script', '<p>a</p><script>alert(1)</script><p>b</p>', 'script'],
    ['event handler', '<img src="x.png" onerror="alert(1)">', '[onerror]'],
    ['script address', '<a href="javascript:alert(1)">x</a>', '[href]'],
    ['spaced script address', '<a href=" jav&#x09;ascript:alert(1)">x</a>', '[href]'],
    ['form action', '<form action="javascript:alert(1)"><button>go</button></form>', '[action]'],
    ['inline frame document', '<iframe srcdoc="<script>alert(1)</script>"></iframe>', '[srcdoc]'],
    ['svg handler', '<svg><circle onload="alert(1)"></circle></svg>', '[onload]'],
    ['base address', '<base href="https://evil.example/"><p>a</p>', 'base'],
  ])('removes the %s', (_, html, selector) => {
    expect(parse(html).querySelector(selector)).toBeNull();
  });

  it('keeps every other element, attribute and text, so mark positions stay valid', () => {
    const html =
      '<h2 id="intro" class="x">Intro</h2><p data-w="3" style="color:red">One <b>two</b> ' +
      '<a href="https://example.com/a" title="t">three</a> <a href="mailto:a@b.c">mail</a></p>' +
      '<form action="/go"><input name="q" value="v"><button>go</button></form>' +
      '<figure><img src="data:image/png;base64,AAAA" data-ratio="0.5" alt="pic"><figcaption>cap</figcaption></figure>' +
      '<table><tbody><tr><td>cell</td></tr></tbody></table><pre><code>code()</code></pre>';
    const reference = document.createElement('div');
    reference.innerHTML = html;
    const kept = parse(html);
    expect(kept.textContent).toBe(reference.textContent);
    expect([...kept.querySelectorAll('*')].map((e) => e.tagName)).toEqual(
      [...reference.querySelectorAll('*')].map((e) => e.tagName),
    );
    expect(kept.querySelector('p')?.getAttribute('data-w')).toBe('3');
    expect(kept.querySelector('img')?.getAttribute('src')).toMatch(/^data:image\/png/);
    expect(kept.querySelector('a[href^="mailto:"]')).not.toBeNull();
    expect(kept.querySelector('form')?.getAttribute('action')).toBe('/go');
  });

  it('sandboxes frames', () => {
    expect(
      parse('<iframe src="https://example.com/"></iframe>')
        .querySelector('iframe')
        ?.getAttribute('sandbox'),
    ).toBe('');
  });
});
