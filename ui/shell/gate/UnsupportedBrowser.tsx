import { environment } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';

export function UnsupportedBrowser() {
  const { t } = useTranslation('inbox');
  return (
    <p className="unsupported-browser">
      {t('wmzbzcgllqdj我们暂不支持该浏览器点击')}
      <a href={environment.helpURL} target="_blank" rel="noreferrer">
        {t('bzwd帮助文档')}
      </a>
      {t('ljgd了解更多')}
    </p>
  );
}
