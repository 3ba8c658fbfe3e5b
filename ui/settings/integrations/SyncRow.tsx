import type { ReactNode } from 'react';
import { formatRelative } from '../../presentation/dates';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { syncStatus, type SyncState } from './integrationRules';

/** One synchronisation: its application's mark, title, status line and actions. */
export function SyncRow({
  logo,
  title,
  state,
  actions,
}: {
  logo: ReactNode;
  title: string;
  state: SyncState;
  actions?: ReactNode;
}) {
  const { t } = useTranslation('settings/integrations');
  const status = syncStatus(state);
  return (
    <div className="setting-row sync-row">
      <span className="sync-row__logo" aria-hidden="true">
        {logo}
      </span>
      <span className="sync-row__text">
        <span className="sync-row__title">{title}</span>
        <span className={`sync-row__status${'error' in status ? ' sync-row__status--error' : ''}`}>
          {'error' in status
            ? status.error
            : `${t(status.key)}${status.time ? ` ${formatRelative(status.time)}` : ''}`}
        </span>
      </span>
      <span className="sync-row__actions">{actions}</span>
    </div>
  );
}

/** The application marks of the rows: a letter tile in the application's colours. */
export function AppMark({ letter, dark }: { letter: string; dark?: boolean }) {
  return <span className={`app-mark${dark ? ' app-mark--dark' : ''}`}>{letter}</span>;
}
