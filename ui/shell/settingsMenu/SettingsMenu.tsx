import { NavLink } from 'react-router-dom';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../icons/Icon';
import { WindowDragRegion } from '../layout/WindowDragRegion';
import { SETTINGS_ENTRIES } from './settingsEntries';
import './SettingsMenu.css';

/** The side menu of the settings pages. */
export function SettingsMenu() {
  const { t } = useTranslation('settings');
  return (
    <WindowDragRegion className="settings-menu">
      <h2 className="settings-menu__heading" data-window-drag="">
        {t('sz设置')}
      </h2>
      <nav>
        {SETTINGS_ENTRIES.map((entry) => (
          <NavLink
            key={entry.path}
            to={entry.path}
            className={({ isActive }) =>
              ['settings-menu__entry', isActive && 'active', entry.separator && 'separated']
                .filter(Boolean)
                .join(' ')
            }
          >
            <Icon name={entry.icon} size={18} />
            {t(entry.title)}
          </NavLink>
        ))}
      </nav>
    </WindowDragRegion>
  );
}
