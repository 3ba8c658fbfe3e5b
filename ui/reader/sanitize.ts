import createDOMPurify from 'dompurify';

/*
 * Article HTML is the user's saved page: everything stays where it was, so stored mark
 * positions still point at the same text, and only what could run is taken out.
 */

const purify = createDOMPurify(window);

purify.addHook('afterSanitizeAttributes', (node) => {
  // A frame's inline document would run with the reader's own origin.
  if (node.tagName === 'IFRAME') node.setAttribute('sandbox', '');
});

const CONFIG = {
  ADD_TAGS: (tag: string) => tag !== 'script',
  // `base` would re-point every address of the app itself.
  FORBID_TAGS: ['script', 'base'],
  ADD_ATTR: (name: string) => !name.startsWith('on'),
  FORBID_ATTR: ['srcdoc', 'http-equiv'],
  // mailto:, tel: and the like stay; script and data addresses are still refused.
  ALLOW_UNKNOWN_PROTOCOLS: true,
};

/** The article's HTML without scripts, event handlers or script addresses, all else kept. */
export function sanitizeArticle(html: string): string {
  return purify.sanitize(html, CONFIG);
}
