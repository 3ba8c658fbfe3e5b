import { ConfigProvider } from 'antd';
import enUS from 'antd/locale/en_US';
import zhCN from 'antd/locale/zh_CN';
import type { ReactNode } from 'react';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { usePrefersReducedMotion } from '../presentation/reducedMotion';

const MOTION = {
  motionDurationFast: '0.15s',
  motionDurationMid: '0.2s',
  motionDurationSlow: '0.25s',
};

/**
 * Opening and closing effects that end at once. Turning the toolkit's motion off instead would
 * mount a dialog's content before its layer is in the page, so no field in it could take focus.
 */
const INSTANT_MOTION = {
  motionDurationFast: '0.01s',
  motionDurationMid: '0.01s',
  motionDurationSlow: '0.01s',
};

/**
 * The component toolkit's defaults for the whole interface: no space pushed between two CJK
 * characters of a button, no browser autocomplete in inputs, the language's own locale, and
 * the durations of menus' and dialogs' effects (instant when the system asks for less motion);
 * the palette's nested themes inherit them.
 */
export function ComponentSettings({ children }: { children: ReactNode }) {
  const { language } = useTranslation();
  const reduceMotion = usePrefersReducedMotion();
  return (
    <ConfigProvider
      theme={{ token: reduceMotion ? INSTANT_MOTION : MOTION }}
      locale={language.startsWith('en') ? enUS : zhCN}
      button={{ autoInsertSpace: false }}
      input={{ autoComplete: 'off' }}
    >
      {children}
    </ConfigProvider>
  );
}
