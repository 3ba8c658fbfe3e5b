import { Tooltip } from 'antd';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { SectionCard, SettingsPage } from '../blocks/SectionCard';
import { desktopLinks, extensionLinks, mobileLinks, type AppLink } from './appLinks';
import { openAppLink } from './openAppLink';
import './apps.css';

/** A coloured button of an app: its name over its requirement. */
function AppButton({ link }: { link: AppLink }) {
  const { t } = useTranslation('settings/apps');
  return (
    <button
      type="button"
      className="app-button"
      style={{ background: link.colour }}
      onClick={() => openAppLink(link.url)}
    >
      <Icon name={link.icon} size={24} />
      <span className="app-button__text">
        <span className="app-button__title">{t(link.title)}</span>
        <span className="app-button__note">{link.notes.map((note) => t(note)).join(' ')}</span>
      </span>
    </button>
  );
}

/** "Plugin & Download" ("/settings/apps"): the extensions, mobile and desktop apps. */
export default function AppsPage() {
  const { t } = useTranslation(['settings/apps', 'settings']);
  return (
    <SettingsPage label={t('cjyxz插件与下载')}>
      <SectionCard title={t('llqkz浏览器扩展')}>
        <ul className="app-extensions">
          {extensionLinks().map((link) => {
            const entry = (
              <button type="button" className="app-extension" onClick={() => openAppLink(link.url)}>
                <Icon name={link.icon} size={32} className="app-extension__image" />
                <span>{t(link.title)}</span>
              </button>
            );
            return (
              <li key={link.key}>
                {link.notes.length > 0 ? (
                  <Tooltip title={link.notes.map((note) => t(note)).join(' ')}>{entry}</Tooltip>
                ) : (
                  entry
                )}
              </li>
            );
          })}
        </ul>
      </SectionCard>
      <SectionCard title={t('ydyy移动应用')}>
        <div className="app-buttons">
          {mobileLinks().map((link) => (
            <AppButton key={link.key} link={link} />
          ))}
        </div>
      </SectionCard>
      <SectionCard title={t('zmyy桌面应用')}>
        <div className="app-buttons">
          {desktopLinks().map((link) => (
            <AppButton key={link.key} link={link} />
          ))}
        </div>
      </SectionCard>
    </SettingsPage>
  );
}
