import { useTranslation } from '../../presentation/i18n/useTranslation';
import { useFileDrop } from './useFileDrop';

/** Files dragged over the window: the whole window is the drop target. */
export function FileDropOverlay() {
  const { t } = useTranslation('card');
  const over = useFileDrop();
  return over ? <div className="file-drop">{t('fjwjbc放开文件保存')}</div> : null;
}
