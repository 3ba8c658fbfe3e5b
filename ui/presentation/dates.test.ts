import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { applyLanguage } from './i18n/language';
import {
  formatCardTime,
  formatDayHeading,
  formatDaysFromNow,
  formatRelative,
  formatSlashDate,
  parseCardTime,
} from './dates';

// A fixed clock: Wednesday 15 May 2024, 12:00 local time.
beforeAll(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2024, 4, 15, 12, 0, 0));
});
afterAll(() => {
  vi.useRealTimers();
  applyLanguage('zh');
});

/** A service timestamp for a local wall-clock time. */
function stamp(y: number, mo: number, d: number, h = 12, mi = 0): string {
  const date = new Date(y, mo - 1, d, h, mi);
  const offset = -date.getTimezoneOffset();
  const sign = offset >= 0 ? '+' : '-';
  const pad = (n: number, width = 2) => String(Math.abs(n)).padStart(width, '0');
  return (
    `${y}-${pad(mo)}-${pad(d)}T${pad(h)}:${pad(mi)}:00:123` +
    `${sign}${pad(Math.trunc(offset / 60))}:${pad(offset % 60)}`
  );
}

describe.each([
  {
    language: 'en' as const,
    day: ['Today', 'Yesterday', '12/05｜Sun', '01/02', '10/05｜2023'],
    card: ['Just now', '3 hours ago', '02/03', '10/05/23', '7 days ago'],
    days: ['After 3 days', '2 days ago', 'Today'],
  },
  {
    language: 'zh' as const,
    day: ['今天', '昨天', '5月12日｜周日', '2月1日', '5月10日｜2023年'],
    card: ['刚刚', '3 小时前', '3月2日', '2023年5月10日', '7 天前'],
    days: ['3 天后', '2 天前', '今天'],
  },
])('dates in $language', ({ language, day, card, days }) => {
  beforeAll(() => applyLanguage(language));

  it('formatDayHeading', () => {
    expect(
      ['20240515', '20240514', '20240512', '20240201', '20230510'].map(formatDayHeading),
    ).toEqual(day);
  });

  it('formatCardTime', () => {
    expect(
      [
        stamp(2024, 5, 15, 11, 55),
        stamp(2024, 5, 15, 9),
        stamp(2024, 3, 2),
        stamp(2023, 5, 10),
        stamp(2024, 5, 8),
      ].map(formatCardTime),
    ).toEqual(card);
  });

  it('formatDaysFromNow truncates to whole days', () => {
    expect(
      [new Date(2024, 4, 18, 13), new Date(2024, 4, 13, 1), new Date(2024, 4, 15, 20)].map(
        formatDaysFromNow,
      ),
    ).toEqual(days);
  });
});

describe('plain formats', () => {
  it.each([
    [stamp(2024, 1, 9, 8, 30), undefined, '2024/01/09'],
    ['09.01.2024', 'DD.MM.YYYY', '2024/01/09'],
    ['garbage', undefined, ''],
  ])('formatSlashDate(%s, %s) = %s', (text, format, expected) => {
    expect(formatSlashDate(text, format)).toBe(expected);
  });

  it('reads service timestamps with milliseconds after a colon and any zone form', () => {
    expect(parseCardTime('2024-05-15T04:00:00:250Z').valueOf()).toBe(
      Date.UTC(2024, 4, 15, 4, 0, 0, 250),
    );
    expect(parseCardTime('2024-05-15T12:00:00:000+0800').valueOf()).toBe(Date.UTC(2024, 4, 15, 4));
  });

  it('formatRelative uses the relative phrase', () => {
    applyLanguage('en');
    expect(formatRelative(new Date(2024, 4, 15, 10))).toBe('2 hours ago');
  });
});
