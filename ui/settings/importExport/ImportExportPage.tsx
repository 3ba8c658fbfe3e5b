import { useEffect } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { SettingsPage } from '../blocks/SectionCard';
import { SettingDialogStore } from '../blocks/settingDialogStore';
import { ExportSection } from './ExportSection';
import { ImportSection } from './ImportSection';
import './importExport.css';

/** "Import & Export" ("/settings/import-export"): bookmark files in, the library out by e-mail. */
export default function ImportExportPage() {
  const { t } = useTranslation('settings/import-export');
  useEffect(() => SettingDialogStore.getState().closeAll(), []);
  return (
    <SettingsPage label={t('drdc导入导出')}>
      <ImportSection />
      <ExportSection />
    </SettingsPage>
  );
}
