import { isEmailAddress } from '../signin/accountRules';

/** A mobile number of the classic forms: "1" and ten digits, blanks around it ignored. */
export const isMobile = (value: string) => /^1\d{10}$/.test(value.trim());

/** The reset form's account: a mobile number, or an e-mail address (the only kind in region gb). */
export function isResetAccount(value: string, region: 'cn' | 'gb'): boolean {
  const trimmed = value.trim();
  return isEmailAddress(trimmed) || (region === 'cn' && isMobile(trimmed));
}

/** The seconds a code button waits after a request. */
export const CODE_WAIT_SECONDS = 60;

/** One tick of the code countdown: at 1 it stops and starts over at 60. */
export const nextCount = (seconds: number) => (seconds <= 1 ? CODE_WAIT_SECONDS : seconds - 1);

/** The code button's caption key, and the seconds it shows after it while counting. */
export function codeCaption(
  sent: boolean,
  counting: boolean,
  seconds: number,
): { key: string; count?: number } {
  if (!sent) return { key: 'fsyzm发送验证码' };
  return counting ? { key: 'zcfs再次发送', count: seconds } : { key: 'zcfs再次发送' };
}
