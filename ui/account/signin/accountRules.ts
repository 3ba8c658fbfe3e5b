import { isMobileNumber } from '../../client';

export { isMobileNumber };

/**
 * Whether the account looks like an e-mail address: something, "@", something, ".", something.
 * Nothing is required after that, so text behind the domain still passes.
 */
export function isEmailAddress(value: string): boolean {
  return /^\S+@\S+\.\S+/.test(value);
}

/** A mobile number for display: first 3 and last 2 characters, "*" for each one between. */
export function maskMobile(mobile: string): string {
  if (mobile.length <= 5) return mobile;
  return `${mobile.slice(0, 3)}${'*'.repeat(mobile.length - 5)}${mobile.slice(-2)}`;
}

/** An e-mail address for display: the local part masked by its length, the domain unchanged. */
export function maskEmail(email: string): string {
  const at = email.lastIndexOf('@');
  if (at < 0) return email;
  const local = email.slice(0, at);
  const domain = email.slice(at);
  let masked: string;
  if (local.length <= 1) masked = '*';
  else if (local.length === 2) masked = `*${local.slice(-1)}`;
  else if (local.length <= 4) masked = `${local[0]}**${local.slice(-1)}`;
  else masked = `${local.slice(0, 2)}****${local.slice(-2)}`;
  return `${masked}${domain}`;
}

/** The account as the code and password views show it. */
export function maskAccount(account: string): string {
  return isMobileNumber(account) ? `+86 ${maskMobile(account)}` : maskEmail(account);
}
