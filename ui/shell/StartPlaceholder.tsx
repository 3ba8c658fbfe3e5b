import { useEffect } from 'react';

/**
 * Stands in for the application shell until it is built. It removes the body's
 * "loading" class once rendered, which the start-up benchmark and end-to-end tests wait for.
 */
export function StartPlaceholder() {
  useEffect(() => {
    document.body.classList.remove('loading');
  }, []);
  return <main className="start-placeholder">Vantu Desktop</main>;
}
