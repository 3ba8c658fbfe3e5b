import { useEffect } from 'react';
import { environment } from '../../client';
import { Icon } from '../icons/Icon';
import { isChangelogAppId, startChangelogWidget } from './changelogWidget';

/** The "what's new" badge; the changelog widget draws its own count on it. */
export function ChangelogBadge() {
  const appId = environment.changelogAppId;
  const shown = isChangelogAppId(appId);
  useEffect(() => {
    if (shown) startChangelogWidget(appId);
  }, [shown, appId]);
  if (!shown) return null;
  return (
    <button type="button" className="nav-bar__settings" data-canny-changelog="">
      <Icon name="icon_changelog" size={24} />
    </button>
  );
}
