import { Dropdown } from 'antd';
import { useMemo } from 'react';
import { useSetting } from '../../model/settings';
import { toMenuItems, type MenuItem } from '../../presentation/components/actionMenu';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { askedQuestions, modeOf, type AssistantContext } from './askRules';
import { openAssistant, promptMenuAt } from './openAssistant';
import { suggestedQuestions } from './suggestions';

const MENU_PROMPTS = 5;

/**
 * The prompt menu: the first suggested questions, then "Ask more questions...", which opens
 * the assistant without a question. `contextOf` is read when an entry is chosen.
 */
export function usePromptMenu(contextOf: () => Partial<AssistantContext>): MenuItem[] {
  const { t, language } = useTranslation('insight');
  const { data: options } = useSetting('vantu_assistant_options');
  return useMemo(() => {
    const mode = modeOf({ title: contextOf().title ?? '' });
    const prompts = suggestedQuestions(mode, language, askedQuestions(options, mode)).slice(
      0,
      MENU_PROMPTS,
    );
    return [
      ...prompts.map(({ question }, index) => ({
        label: question,
        appendDivider: index === prompts.length - 1,
        onAction: () => openAssistant({ ...contextOf(), question }),
      })),
      { label: t('twgdwt提问更多问题'), onAction: () => openAssistant(contextOf()) },
    ];
  }, [contextOf, language, options, t]);
}

/** The prompt menu opened at a point, for the mark tooltip, which closes as the menu opens. */
export function PromptMenuHost() {
  const at = promptMenuAt((state) => state.at);
  const context = promptMenuAt((state) => state.context);
  const items = usePromptMenu(useMemo(() => () => context, [context]));
  if (!at) return null;
  const close = () => promptMenuAt.setState({ at: null });
  const closing = items.map((item) => ({
    ...item,
    onAction: () => {
      close();
      item.onAction?.();
    },
  }));
  return (
    <Dropdown
      open
      trigger={['click']}
      menu={{ items: toMenuItems(closing), style: { minWidth: 220 } }}
      onOpenChange={(open) => {
        if (!open) close();
      }}
    >
      <span className="prompt-menu-anchor" style={{ top: at.y, left: at.x }} />
    </Dropdown>
  );
}
