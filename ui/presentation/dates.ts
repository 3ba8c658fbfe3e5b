import dayjs, { type Dayjs } from 'dayjs';
import customParseFormat from 'dayjs/plugin/customParseFormat';
import relativeTime from 'dayjs/plugin/relativeTime';
import { tc } from './i18n/translate';

dayjs.extend(relativeTime);
dayjs.extend(customParseFormat);

const CARD_TIME = /^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}):(\d{3})(Z|[+-]\d{2}:?\d{2})?$/;

/**
 * Parses the service's timestamps ("YYYY-MM-DDTHH:mm:ss:SSSZ": milliseconds after a colon).
 * Anything else is left to the date library.
 */
export function parseCardTime(text: string): Dayjs {
  const match = CARD_TIME.exec(text);
  if (!match) return dayjs(text);
  const zone = match[3] ?? '';
  const offset = /^[+-]\d{4}$/.test(zone) ? `${zone.slice(0, 3)}:${zone.slice(3)}` : zone;
  return dayjs(`${match[1]}.${match[2]}${offset}`);
}

const shortDate = (day: Dayjs) => day.format(tc('yrM月D日'));
const longDate = (day: Dayjs) => day.format(tc('nyYYYY年M月D日'));

/** A day heading ("YYYYMMDD"): Today, Yesterday, date｜weekday within a week, then dates. */
export function formatDayHeading(day: string): string {
  const date = dayjs(day, 'YYYYMMDD');
  const days = dayjs().startOf('day').diff(date.startOf('day'), 'day');
  if (days === 0) return tc('jt今天');
  if (days === 1) return tc('zt昨天');
  if (days < 7) return `${shortDate(date)}｜${date.format('ddd')}`;
  if (days <= 365) return shortDate(date);
  return `${shortDate(date)}｜${date.format(tc('nYYYY年'))}`;
}

/** The date library's relative phrase from now to `time` ("3 hours ago"). */
export function formatRelative(time: dayjs.ConfigType): string {
  return dayjs(time).fromNow();
}

/** Whole days between now and `time`: "After N days" ahead, "N days ago" behind, else Today. */
export function formatDaysFromNow(time: dayjs.ConfigType): string {
  const days = dayjs(time).diff(dayjs(), 'day');
  if (days > 0) return tc('th天后', { days });
  if (days < 0) return tc('tq天前', { days: -days });
  return tc('jt今天');
}

/** A card's time: Just now, a relative phrase, this year's date, or the date with its year. */
export function formatCardTime(text: string): string {
  const time = parseCardTime(text);
  const now = dayjs();
  if (now.diff(time, 'minute', true) < 10) return tc('gg刚刚');
  if (now.diff(time, 'year') >= 1) return longDate(time);
  if (now.diff(time, 'day', true) > 10 && time.year() === now.year()) return shortDate(time);
  return formatRelative(time);
}

/** A time as "YYYY/MM/DD"; the input is a service timestamp unless `format` says otherwise. */
export function formatSlashDate(text: string, format?: string): string {
  const time = format ? dayjs(text, format) : parseCardTime(text);
  return time.isValid() ? time.format('YYYY/MM/DD') : '';
}
