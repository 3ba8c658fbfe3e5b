import { describe, expect, it } from 'vitest';
import { isEmailAddress, maskAccount } from './accountRules';

describe('account rules', () => {
  it.each([
    ['a@b.c', true],
    ['ada@example.org trailing words', true],
    ['ada@example', false],
    ['@example.org', false],
    ['ada example.org', false],
  ])('isEmailAddress(%j) → %s', (value, expected) => {
    expect(isEmailAddress(value)).toBe(expected);
  });

  it.each([
    ['13800138000', '+86 138******00'],
    ['a@x.org', '*@x.org'],
    ['ab@x.org', '*b@x.org'],
    ['abc@x.org', 'a**c@x.org'],
    ['abcd@x.org', 'a**d@x.org'],
    ['abcdef@x.org', 'ab****ef@x.org'],
  ])('shows %s as %s', (account, shown) => {
    expect(maskAccount(account)).toBe(shown);
  });
});
