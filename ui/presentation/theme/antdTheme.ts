import { theme as antdTheme, type ThemeConfig } from 'antd';
import { useMemo } from 'react';
import { useTheme, type EffectiveTheme } from './theme';

/** Reads one palette variable as the root element has it now. */
type ReadVariable = (name: string) => string;

const fromDocument: ReadVariable = (name) =>
  getComputedStyle(document.documentElement).getPropertyValue(name).trim();

/**
 * The component toolkit's tokens taken from the palette variables, so no component names a
 * colour of its own. Seed colours must be real colours (the toolkit derives shades from them),
 * hence the values are read rather than passed as `var(...)`.
 */
export function paletteTheme(dark: boolean, read: ReadVariable = fromDocument): ThemeConfig {
  const color = (name: string, fallback: string) => read(name) || fallback;
  return {
    algorithm: dark ? antdTheme.darkAlgorithm : antdTheme.defaultAlgorithm,
    token: {
      colorPrimary: color('--color-theme', dark ? '#6074ff' : '#2c46f1'),
      colorError: color('--color-delete', dark ? '#d14737' : '#ea4f3d'),
      colorLink: color('--color-theme', dark ? '#6074ff' : '#2c46f1'),
      colorBgBase: color('--color-aura2', dark ? '#232323' : '#fff'),
      colorBgContainer: color('--color-aura2', dark ? '#232323' : '#fff'),
      colorBgElevated: color('--color-aura2', dark ? '#232323' : '#fff'),
      colorBgLayout: color('--color-aura', dark ? '#121212' : '#edeff3'),
      colorText: color('--color-content-heavy', dark ? 'rgb(255 255 255 / 85%)' : '#3b3c3c'),
      colorTextSecondary: color(
        '--color-content-normal',
        dark ? 'rgb(255 255 255 / 65%)' : '#6a6a6b',
      ),
      colorTextTertiary: color(
        '--color-content-light',
        dark ? 'rgb(255 255 255 / 45%)' : '#a9aaab',
      ),
      colorTextQuaternary: color(
        '--color-content-light',
        dark ? 'rgb(255 255 255 / 45%)' : '#a9aaab',
      ),
      colorBorder: color('--color-aura-deeper', dark ? '#3c3c3e' : '#e5e8ed'),
      colorBorderSecondary: color('--color-aura-deeper', dark ? '#3c3c3e' : '#e5e8ed'),
      colorFillSecondary: color('--color-content-block1', dark ? '#2d2d2d' : '#f2f3f5'),
      colorFillTertiary: color('--color-content-block2', dark ? '#262626' : '#f6f7f9'),
      colorIcon: color('--color-icon', dark ? '#919cad' : '#6d7582'),
      fontFamily: 'var(--font-family-ui)',
      fontSize: 14,
      fontSizeSM: 12,
      fontSizeLG: 16,
      fontSizeHeading4: 20,
      fontSizeHeading3: 24,
      borderRadius: 6,
      borderRadiusLG: 8,
      borderRadiusSM: 6,
      controlHeight: 32,
      paddingXS: 8,
      paddingSM: 12,
      padding: 16,
      paddingLG: 24,
      marginXS: 8,
      marginSM: 12,
      margin: 16,
      marginLG: 24,
      motionDurationFast: '0.15s',
      motionDurationMid: '0.2s',
      motionDurationSlow: '0.25s',
      boxShadowSecondary: dark
        ? '0 6px 24px rgb(0 0 0 / 45%)'
        : '0 6px 24px rgb(31 36 48 / 12%), 0 1px 3px rgb(31 36 48 / 8%)',
    },
    components: {
      Dropdown: { paddingBlock: 6 },
      Menu: { itemHeight: 32, itemBorderRadius: 6 },
      Modal: { titleFontSize: 16 },
      Tooltip: { fontSize: 12 },
    },
  };
}

/** The toolkit theme for the effective appearance, re-read whenever it changes. */
export function usePaletteTheme(): ThemeConfig {
  const effective: EffectiveTheme = useTheme();
  return useMemo(() => paletteTheme(effective === 'dark'), [effective]);
}
