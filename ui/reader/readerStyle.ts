import { DEFAULT_READER_STYLE, type ReaderStyle } from '../model/keys';
import { useStoredState } from '../model/storedState';
import { FONT_SIZES, LINE_HEIGHTS, MAX_WIDTH, MIN_WIDTH, clampIndex } from './layoutRules';

const KEY = 'vantu_reader_style_config';

/** A stored style with every field inside its range (hand-edited or older data). */
export function normaliseStyle(style: ReaderStyle): ReaderStyle {
  const number = (value: unknown, fallback: number) =>
    typeof value === 'number' && Number.isFinite(value) ? value : fallback;
  return {
    contentWidth: Math.min(
      Math.max(number(style.contentWidth, DEFAULT_READER_STYLE.contentWidth), MIN_WIDTH),
      MAX_WIDTH,
    ),
    fontSize: clampIndex(number(style.fontSize, DEFAULT_READER_STYLE.fontSize), FONT_SIZES),
    linHeight: clampIndex(number(style.linHeight, DEFAULT_READER_STYLE.linHeight), LINE_HEIGHTS),
    fontFamily: typeof style.fontFamily === 'string' ? style.fontFamily : '',
  };
}

/** The reader's typography, saved at once and following other windows. */
export function useReaderStyle() {
  const [stored, setStored] = useStoredState<ReaderStyle>(KEY, DEFAULT_READER_STYLE);
  return [normaliseStyle(stored), setStored] as const;
}

/** The CSS of the text column for a style. */
export const styleCss = (style: ReaderStyle) => ({
  fontSize: `${FONT_SIZES[style.fontSize]}px`,
  lineHeight: String(LINE_HEIGHTS[style.linHeight]),
  fontFamily: style.fontFamily || undefined,
});
