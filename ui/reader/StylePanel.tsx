import { Select } from 'antd';
import { useRef } from 'react';
import type { ReaderStyle } from '../model/keys';
import { fontDisplayName, importFont, useFonts } from '../presentation/fonts';
import { useTranslation } from '../presentation/i18n/useTranslation';
import {
  setReaderBackground,
  setTheme,
  useReaderBackground,
  useThemePreference,
  type ThemePreference,
} from '../presentation/theme/theme';
import { navigateTo } from '../shell/navigation';
import { FONT_SIZES, LINE_HEIGHTS, stepWidth, widthLimits } from './layoutRules';
import { ReaderIcon } from './ReaderIcon';

const SYSTEM_FONTS = ['Arial', 'Verdana', 'Tahoma'];
const CHINESE_FONTS = ['宋体', '楷体', '黑体'];

function Stepper(props: {
  label: string;
  value: string;
  onStep: (direction: -1 | 1) => void;
  lessDisabled: boolean;
  moreDisabled: boolean;
}) {
  const { t } = useTranslation('card');
  return (
    <div className="reader-style__row">
      <span className="reader-style__label">{props.label}</span>
      <button
        type="button"
        aria-label={`${props.label} ${t('jx减小')}`}
        disabled={props.lessDisabled}
        onClick={() => props.onStep(-1)}
      >
        <ReaderIcon name="minus" />
      </button>
      <span className="reader-style__value">{props.value}</span>
      <button
        type="button"
        aria-label={`${props.label} ${t('zd增大')}`}
        disabled={props.moreDisabled}
        onClick={() => props.onStep(1)}
      >
        <ReaderIcon name="plus" />
      </button>
    </div>
  );
}

/** Size, width, line height, theme, dark background and font of the reader, saved at once. */
export function StylePanel({
  style,
  onChange,
  windowWidth,
}: {
  style: ReaderStyle;
  onChange: (style: ReaderStyle) => void;
  windowWidth: number;
}) {
  const { t, tn, isEn } = useTranslation('card');
  const fonts = useFonts({ shouldLoadFonts: true });
  const theme = useThemePreference();
  const background = useReaderBackground();
  const fileInput = useRef<HTMLInputElement>(null);
  const limits = widthLimits(style.contentWidth, windowWidth);
  const setts = (key: string) => tn('settings/theme', key);
  const families = [...(isEn ? [] : CHINESE_FONTS), ...SYSTEM_FONTS];
  const quoted = (family: string) => `'${family}'`;

  return (
    <div className="reader-style" aria-label={t('ys样式')}>
      <Stepper
        label={t('zh字号')}
        value={`${FONT_SIZES[style.fontSize]}`}
        lessDisabled={style.fontSize === 0}
        moreDisabled={style.fontSize === FONT_SIZES.length - 1}
        onStep={(d) => onChange({ ...style, fontSize: style.fontSize + d })}
      />
      <Stepper
        label={t('kd宽度')}
        value={`${style.contentWidth}`}
        lessDisabled={limits.narrower}
        moreDisabled={limits.wider}
        onStep={(d) =>
          onChange({ ...style, contentWidth: stepWidth(style.contentWidth, windowWidth, d) })
        }
      />
      <Stepper
        label={t('hg行高')}
        value={`${LINE_HEIGHTS[style.linHeight]}`}
        lessDisabled={style.linHeight === 0}
        moreDisabled={style.linHeight === LINE_HEIGHTS.length - 1}
        onStep={(d) => onChange({ ...style, linHeight: style.linHeight + d })}
      />
      <label className="reader-style__field">
        <span>{t('ztys主题颜色')}</span>
        <Select<ThemePreference>
          value={theme}
          onChange={setTheme}
          options={[
            { value: 'system', label: setts('zd自动') },
            { value: 'light', label: setts('qs浅色') },
            { value: 'dark', label: setts('ss深色') },
          ]}
        />
      </label>
      <label className="reader-style__field">
        <span>{t('shztxbjs深色主题下背景色')}</span>
        <Select
          value={background}
          onChange={setReaderBackground}
          options={[
            { value: 'dark', label: setts('ss深色') },
            { value: 'grey', label: setts('hs灰色') },
          ]}
        />
      </label>
      <div className="reader-style__fonts" role="radiogroup" aria-label={t('zt字体')}>
        {[
          { value: '', label: t('mr默认') },
          ...families.map((family) => ({ value: quoted(family), label: family })),
          ...fonts.map((font) => ({
            value: quoted(font.fontFamily.en),
            label: fontDisplayName(font),
          })),
        ].map((font) => (
          <button
            type="button"
            role="radio"
            aria-checked={style.fontFamily === font.value}
            key={font.value || 'default'}
            style={{ fontFamily: font.value || undefined }}
            className={style.fontFamily === font.value ? 'is-chosen' : undefined}
            onClick={() => onChange({ ...style, fontFamily: font.value })}
          >
            {font.label}
          </button>
        ))}
      </div>
      <div className="reader-style__font-actions">
        <button type="button" onClick={() => fileInput.current?.click()}>
          {setts('dr导入')}
        </button>
        <button type="button" onClick={() => navigateTo('/settings/theme')}>
          {t('glzt管理字体')}
        </button>
        <input
          ref={fileInput}
          type="file"
          accept=".ttf,.otf,.ttc"
          hidden
          onChange={async (event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (!file) return;
            const family = await importFont(file);
            if (family) onChange({ ...style, fontFamily: quoted(family) });
          }}
        />
      </div>
    </div>
  );
}
