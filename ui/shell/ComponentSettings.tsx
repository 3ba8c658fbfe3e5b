import { ConfigProvider } from 'antd';
import enUS from 'antd/locale/en_US';
import zhCN from 'antd/locale/zh_CN';
import type { ReactNode } from 'react';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { usePrefersReducedMotion } from '../presentation/reducedMotion';

/**
 * Layers (dialogs, menus) go straight into the page's body. In a layer of its own the toolkit
 * would mount a dialog's content before that layer is in the page when motion is off, and no
 * field in it could take focus.
 */
const intoBody = () => document.body;

/**
 * The component toolkit's defaults for the whole interface: no space pushed between two CJK
 * characters of a button, no browser autocomplete in inputs, the language's own locale, and no
 * opening or closing animations when the system asks for less motion.
 */
export function ComponentSettings({ children }: { children: ReactNode }) {
  const { language } = useTranslation();
  const reduceMotion = usePrefersReducedMotion();
  return (
    <ConfigProvider
      theme={{ token: { motion: !reduceMotion } }}
      getPopupContainer={intoBody}
      locale={language.startsWith('en') ? enUS : zhCN}
      button={{ autoInsertSpace: false }}
      input={{ autoComplete: 'off' }}
    >
      {children}
    </ConfigProvider>
  );
}
