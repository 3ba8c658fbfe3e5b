import { useEffect } from 'react';
import { useTranslation } from '../presentation/i18n/useTranslation';
import './StartPlaceholder.css';

/**
 * Stands in for the application shell until it is built. It removes the body's "loading"
 * class once rendered, which the start-up benchmark and end-to-end tests wait for.
 */
export function StartPlaceholder() {
  const { tc } = useTranslation();
  useEffect(() => {
    document.body.classList.remove('loading');
  }, []);
  return (
    <main className="start-placeholder">
      <img src="/loader.svg" alt="" width={72} />
      <h1>Vantu Desktop</h1>
      <p>{tc('gzqzzjsz工作区正在建设中')}</p>
    </main>
  );
}
