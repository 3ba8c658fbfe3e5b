import { redirectTarget } from '../../client';
import type { SignPageType } from '../signin/authTypes';

/** Which older client-authorisation form a path shows. */
export type ClientAuthForm = 'signin' | 'signup' | 'password_reset';

export type SignInDecision =
  | { kind: 'home' }
  | { kind: 'leave'; to: string }
  | { kind: 'authPage'; type: SignPageType }
  | { kind: 'clientAuth'; form: ClientAuthForm };

/**
 * What "/signin", "/signup" and "/password_reset" show. A stored session skips the page (an
 * authorisation in progress for another application ignores it); with `client_id` the older
 * client-authorisation forms are shown instead of the sign-in page.
 */
export function decideSignIn(
  pathname: string,
  search: string,
  storedToken: string | null,
  signinAuthKept: boolean,
): SignInDecision {
  const query = new URLSearchParams(search);
  const clientId = query.get('client_id');
  const authorising = (clientId && query.get('redirect_uri')) || signinAuthKept;
  const token = authorising ? null : storedToken;
  const signInPath = pathname === '/signin';
  if (!signInPath && token) return { kind: 'home' };
  if (!clientId) {
    if (token) {
      // Only an address back into the interface or the service is followed.
      const target = redirectTarget(search, '');
      return target ? { kind: 'leave', to: target } : { kind: 'home' };
    }
    return { kind: 'authPage', type: signInPath ? 'sign_in' : 'sign_up' };
  }
  const form: ClientAuthForm =
    pathname === '/signup'
      ? 'signup'
      : pathname === '/password_reset'
        ? 'password_reset'
        : 'signin';
  return { kind: 'clientAuth', form };
}
