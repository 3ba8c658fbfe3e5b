import { ConfigProvider } from 'antd';
import enUS from 'antd/locale/en_US';
import zhCN from 'antd/locale/zh_CN';
import type { ReactNode } from 'react';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { usePrefersReducedMotion } from '../presentation/reducedMotion';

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
      locale={language.startsWith('en') ? enUS : zhCN}
      button={{ autoInsertSpace: false }}
      input={{ autoComplete: 'off' }}
    >
      {children}
    </ConfigProvider>
  );
}
