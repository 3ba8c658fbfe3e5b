import { useQuery } from '@tanstack/react-query';
import { Select, Switch } from 'antd';
import { environment, isSuccess, updatePreferredAILanguage } from '../../client';
import { queryClient, queryKeys } from '../../model/queryCache';
import { useSetting } from '../../model/persisted';
import { preferredAILanguageQuery } from '../../model/serviceQueries';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { SectionCard, SettingsPage } from '../blocks/SectionCard';
import { AiEndpointSection } from './AiEndpointSection';
import { INSIGHT_LANGUAGES } from './aiRules';
import './ai.css';

/** "Vantu AI" ("/settings/vantu-ai"): the insight language, the assistant's copying, the service. */
export default function VantuAiPage() {
  const { t } = useTranslation(['settings/assistant', 'settings']);
  const language = useQuery(preferredAILanguageQuery());
  const assistant = useSetting('vantu_assistant_options');

  const choose = async (value: string) => {
    if (isSuccess(await updatePreferredAILanguage(value))) {
      await queryClient.invalidateQueries({ queryKey: queryKeys.preferedAILanguage });
    }
  };

  return (
    <SettingsPage label={t('VantuAI')}>
      <SectionCard
        title={t('dcyy洞察语言')}
        subtitle={t('hqdcdyyjdxdcsx获取洞察的语言仅对新洞察生效')}
      >
        <label className="setting-row">
          <span className="setting-row__value">{t('xzdcyy选择洞察语言')}</span>
          <Select
            className="ai-language"
            aria-label={t('xzdcyy选择洞察语言')}
            loading={language.isLoading}
            value={typeof language.data === 'string' ? language.data : undefined}
            options={INSIGHT_LANGUAGES[environment.region].map((option) => ({ ...option }))}
            onChange={(value: string) => void choose(value)}
          />
        </label>
      </SectionCard>
      <SectionCard title={t('wAIph问AI偏好')}>
        <label className="setting-row">
          <span className="setting-row__value">{t('fzhfxsbhxzwb复制或分享时包含选中文本')}</span>
          <Switch
            aria-label={t('fzhfxsbhxzwb复制或分享时包含选中文本')}
            checked={assistant.data.copy_with_context}
            onChange={() =>
              assistant.save({ copy_with_context: !assistant.data.copy_with_context })
            }
          />
        </label>
      </SectionCard>
      <AiEndpointSection />
    </SettingsPage>
  );
}
