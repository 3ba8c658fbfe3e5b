/**
 * The start page's theme script. It is inlined as the body's first script so the
 * stored theme is on the root element before the first paint; it must stay plain ES5 with no
 * imports because it runs before any module loads.
 */
export const THEME_START_SCRIPT = `(function () {
  try {
    var root = document.documentElement;
    var theme = localStorage.getItem('theme');
    var query = window.matchMedia ? window.matchMedia('(prefers-color-scheme: dark)') : null;
    var supported = !!query && query.media !== 'not all';
    if (theme === 'system') {
      if (supported) root.classList.add(query.matches ? 'dark' : 'light');
    } else if (theme === 'dark') {
      root.classList.add('dark');
    } else if (theme === null) {
      if (supported && query.matches) root.classList.add('dark');
    }
  } catch (e) {
    /* storage may be unavailable; the light page is the safe default */
  }
})();`;
