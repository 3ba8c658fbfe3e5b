import { environment } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { SectionCard, SettingsPage } from '../blocks/SectionCard';
import { NotionBlock } from './NotionBlock';
import { ReadwiseBlock } from './ReadwiseBlock';
import './integrations.css';

/** "Integrations" ("/settings/integrations"): syncing the library to Notion and Readwise. */
export default function IntegrationsPage() {
  const { t } = useTranslation('settings/integrations');
  return (
    <SettingsPage label={t('jc集成')}>
      <SectionCard
        title={t('jc集成')}
        subtitle={
          <>
            {t('jnscdqtyy将你的收藏同步到其他应用')}{' '}
            <a href={environment.helpURL} target="_blank" rel="noreferrer">
              {t('ljgd了解更多')}
            </a>
          </>
        }
      >
        <NotionBlock />
        <ReadwiseBlock />
      </SectionCard>
    </SettingsPage>
  );
}
