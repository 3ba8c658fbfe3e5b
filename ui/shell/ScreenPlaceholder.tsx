import { useTranslation } from '../presentation/i18n/useTranslation';
import './ScreenPlaceholder.css';

/** Holds the place of a screen a later build brings; it names the screen and shows nothing else. */
export function ScreenPlaceholder({ screen }: { screen: string }) {
  const { t } = useTranslation(['inbox', 'settings']);
  return (
    <div className="screen-placeholder" data-screen={screen}>
      {t('gjmzwbhzcbbz该界面尚未包含在此版本中', { screen: t(screen) })}
    </div>
  );
}
