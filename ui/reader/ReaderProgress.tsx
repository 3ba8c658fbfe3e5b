import { useEffect, useState } from 'react';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { ReaderUI } from './readerState';

const SHOW_AFTER_MS = 500;
const FULL_RUN_MS = 1500;
const HOLD_AT = 80;
const NOTICE_AFTER_MS = 10_000;

/** The bar's width for the time since it started while loading runs. */
export const loadingProgress = (elapsed: number) =>
  Math.min(HOLD_AT, (Math.max(0, elapsed - SHOW_AFTER_MS) / FULL_RUN_MS) * 100);

/** A thin bar while the reader loads; after 10 s without content, the connection notice. */
export function ReaderProgress() {
  const { t } = useTranslation('card');
  const isLoading = ReaderUI((state) => state.isLoading);
  const [elapsed, setElapsed] = useState(0);
  const [finish, setFinish] = useState<'running' | 'full' | 'gone'>('running');

  useEffect(() => {
    ReaderUI.setState({ isLoading: true });
  }, []);

  useEffect(() => {
    if (!isLoading) return;
    setFinish('running');
    setElapsed(0);
    const started = Date.now();
    const timer = setInterval(() => setElapsed(Date.now() - started), 50);
    return () => clearInterval(timer);
  }, [isLoading]);

  useEffect(() => {
    if (isLoading) return;
    setFinish('full');
    const hide = setTimeout(() => setFinish('gone'), 350);
    return () => clearTimeout(hide);
  }, [isLoading]);

  const full = finish !== 'running';
  const shown = full ? elapsed >= SHOW_AFTER_MS && finish === 'full' : elapsed >= SHOW_AFTER_MS;
  return (
    <>
      {shown && (
        <div
          className={`reader-progress${finish === 'full' ? ' reader-progress--done' : ''}`}
          style={{ width: `${full ? 100 : loadingProgress(elapsed)}%` }}
          role="progressbar"
        />
      )}
      {isLoading && elapsed >= NOTICE_AFTER_MS && (
        <div className="reader-connection-notice" role="alert">
          {t('wflj连接失败请检查网络')}
        </div>
      )}
    </>
  );
}
