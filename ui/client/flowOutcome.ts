import { translate } from '../presentation/i18n/translate';
import { toast } from '../presentation/toast/toast';
import type { ApiReply } from './http/envelope';
import { codeOf, isSuccess } from './http/envelope';

/** How a form step ended: done, or refused with an optional message for one of its fields. */
export type Outcome<Field extends string> =
  { ok: true } | { ok: false; field?: Field; message?: string };

/** Field messages a step shows for the codes it expects, by code. */
export type FieldErrors<Field extends string> = Partial<
  Record<number, { field: Field; message: string }>
>;

/** Turns a reply into an outcome: success, a field message for an expected code, or a refusal. */
export function outcomeOf<Field extends string>(
  reply: ApiReply,
  fieldErrors: FieldErrors<Field>,
): Outcome<Field> {
  if (isSuccess(reply)) return { ok: true };
  const expected = fieldErrors[codeOf(reply) ?? 0];
  return expected ? { ok: false, ...expected } : { ok: false };
}

/**
 * Sends a verification-code request. Expected codes become field messages; any other refusal
 * shows "Failed to get verification code", and a transport failure the network message.
 */
export async function requestCode<Field extends string>(
  send: () => Promise<ApiReply>,
  fieldErrors: FieldErrors<Field>,
): Promise<Outcome<Field>> {
  let reply: ApiReply;
  try {
    reply = await send();
  } catch {
    toast.error(translate('common', 'wlcwqshzs网络错误请稍后再试'));
    return { ok: false };
  }
  const outcome = outcomeOf(reply, fieldErrors);
  if (!outcome.ok && !outcome.field) {
    toast.error(translate('signup', 'hqyzmsb获取验证码失败'));
  }
  return outcome;
}

/** Waits, for steps that let a toast or a dialog finish first. */
export const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
