import { describe, expect, it } from 'vitest';
import { codeCaption, isMobile, isResetAccount, nextCount } from './classicFormRules';

describe('classic form rules', () => {
  it.each([
    ['13800138000', true],
    [' 13800138000 ', true],
    ['1380013800', false],
    ['138001380001', false],
    ['23800138000', false],
    ['1380013800a', false],
  ])('mobile %j: %s', (value, expected) => expect(isMobile(value)).toBe(expected));

  it.each([
    ['a@b.example', 'cn', true],
    ['13800138000', 'cn', true],
    ['13800138000', 'gb', false],
    ['a@b.example', 'gb', true],
    ['neither', 'cn', false],
  ] as const)('reset account %j in %s: %s', (value, region, expected) =>
    expect(isResetAccount(value, region)).toBe(expected),
  );

  it('counts down from 60 and starts over after 1', () => {
    expect([60, 59, 2, 1].map(nextCount)).toEqual([59, 58, 1, 60]);
  });

  it.each([
    [false, false, 60, { key: 'fsyzm发送验证码' }],
    [true, true, 42, { key: 'zcfs再次发送', count: 42 }],
    [true, false, 60, { key: 'zcfs再次发送' }],
  ])('caption sent=%s counting=%s', (sent, counting, seconds, expected) =>
    expect(codeCaption(sent, counting, seconds)).toEqual(expected),
  );
});
