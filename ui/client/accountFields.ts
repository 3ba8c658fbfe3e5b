import SparkMD5 from 'spark-md5';

/**
 * A password as the digest routes take it: the lower-case hex MD5 of its UTF-8 bytes. The bytes
 * come from TextEncoder, so a stray surrogate becomes U+FFFD instead of throwing.
 */
export function digestPassword(password: string): string {
  return SparkMD5.ArrayBuffer.hash(new TextEncoder().encode(password).buffer as ArrayBuffer);
}

/** A mobile number is exactly 11 characters starting with "1"; the digits are not checked. */
export function isMobileNumber(account: string): boolean {
  return account.length === 11 && account.startsWith('1');
}

/** The account as its wire field: `mobile` for a mobile number, `email` for anything else. */
export function accountField(account: string): { mobile: string } | { email: string } {
  return isMobileNumber(account) ? { mobile: account } : { email: account };
}

/** The captcha's answer, sent with every code request for a mobile number. */
export interface CaptchaAnswer {
  ticket: string;
  randstr: string;
}
