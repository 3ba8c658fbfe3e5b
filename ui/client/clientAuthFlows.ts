import { clearSigninAuth, writeSigninAuth } from '../model/persisted';
import { AuthAccount, AuthValidate, type CodeChallenge } from './account';
import { codeOf, isSuccess } from './http/envelope';

/** What checking another application's authorisation request came to. */
export type ClientRequestCheck =
  | { kind: 'handedOver' }
  | { kind: 'passed'; clientName: string }
  | { kind: 'refused'; code: number };

/** The application's request in the page's query: both ids, or none. */
export function clientRequestOf(search: string) {
  const query = new URLSearchParams(search);
  const clientId = query.get('client_id');
  const redirectUri = query.get('redirect_uri');
  if (!clientId || !redirectUri) return null;
  const codeChallenge = query.get('code_challenge');
  const challenge: CodeChallenge | undefined = codeChallenge
    ? { codeChallenge, codeChallengeMethod: query.get('code_challenge_method') ?? 'S256' }
    : undefined;
  return { clientId, redirectUri, state: query.get('state') ?? undefined, challenge };
}

/**
 * Posts the service's hand-over form (the code for the application's registered address). Only
 * the form's address and hidden fields are carried over, into a form of our own.
 */
export function submitHandOver(html: string): boolean {
  const parsed = new DOMParser().parseFromString(html, 'text/html').querySelector('form');
  if (!parsed) return false;
  const form = document.createElement('form');
  form.method = 'post';
  form.action = parsed.getAttribute('action') ?? '';
  form.acceptCharset = 'UTF-8';
  form.hidden = true;
  for (const field of parsed.querySelectorAll<HTMLInputElement>('input[type="hidden"]')) {
    const input = document.createElement('input');
    input.type = 'hidden';
    input.name = field.name;
    input.value = field.value;
    form.append(input);
  }
  document.body.append(form);
  form.submit();
  return true;
}

/**
 * Checks the request with the service. A browser already signed in that let this application
 * in before is handed over at once; a request that passes is kept for the session, so the
 * sign-in routes let it finish.
 */
export async function checkClientRequest(search: string): Promise<ClientRequestCheck> {
  const request = clientRequestOf(search);
  if (!request) return { kind: 'refused', code: 0 };
  const reply = await AuthValidate(request.clientId, request.redirectUri, request.challenge);
  if (typeof reply.data === 'string' && submitHandOver(reply.data)) {
    clearSigninAuth();
    return { kind: 'handedOver' };
  }
  if (isSuccess(reply)) {
    writeSigninAuth(search);
    const data = (reply.data as { data?: { clientName?: unknown } } | undefined)?.data;
    return {
      kind: 'passed',
      clientName: typeof data?.clientName === 'string' ? data.clientName : '',
    };
  }
  clearSigninAuth();
  return { kind: 'refused', code: codeOf(reply) ?? 0 };
}

/** Signs in for the application; on success the page leaves for its address. Gives the reply. */
export async function signInForClient(
  form: { userName: string; password: string },
  search: string,
) {
  const request = clientRequestOf(search);
  if (!request) throw new Error('no authorisation request in the address');
  const reply = await AuthAccount(
    {
      userName: form.userName.trim(),
      password: form.password,
      clientId: request.clientId,
      redirectUri: request.redirectUri,
      state: request.state,
    },
    request.challenge,
  );
  if (typeof reply.data === 'string') submitHandOver(reply.data);
  return reply;
}
