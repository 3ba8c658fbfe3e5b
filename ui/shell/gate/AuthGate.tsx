import { useQuery } from '@tanstack/react-query';
import { useEffect, useState, type ReactNode } from 'react';
import { Navigate, useLocation, useNavigate } from 'react-router-dom';
import { startEventSocket } from '../../model/eventSocket';
import { userInfoQuery } from '../../model/serviceQueries';
import { User } from '../../model/viewStores';
import { PageLoader } from './PageLoader';
import { UnsupportedBrowser } from './UnsupportedBrowser';
import {
  adoptSessionToken,
  handOverToOpener,
  needsSignIn,
  searchWithoutToken,
  signInAddress,
} from './sessionGate';

/** Not settled yet, handed over to the opener, or the effective token (null: none). */
type GateState =
  { kind: 'mounting' } | { kind: 'handedOver' } | { kind: 'ready'; token: string | null };

/** Decides between sign-in and the routes, and loads the signed-in user. */
export function AuthGate({ children }: { children: ReactNode }) {
  const location = useLocation();
  const navigate = useNavigate();
  const [state, setState] = useState<GateState>({ kind: 'mounting' });
  const userInfo = User((store) => store.userInfo);
  const token = state.kind === 'ready' ? state.token : null;
  const { data } = useQuery({ ...userInfoQuery(), enabled: Boolean(token) });

  useEffect(() => {
    if (handOverToOpener()) {
      setState({ kind: 'handedOver' });
      return;
    }
    const { pathname, search, hash } = window.location;
    setState({ kind: 'ready', token: adoptSessionToken(search) });
    const rest = searchWithoutToken(search);
    if (rest !== undefined) navigate({ pathname, search: rest, hash }, { replace: true });
  }, [navigate]);

  useEffect(() => {
    if (data) User.getState().setUserInfo(data);
  }, [data]);

  const userId = token ? userInfo?.id : undefined;
  useEffect(() => startEventSocket(userId), [userId]);

  if ('ActiveXObject' in window) return <UnsupportedBrowser />;
  if (state.kind !== 'ready' || (token && !userInfo)) return <PageLoader />;
  if (!token && needsSignIn(location.pathname)) {
    return <Navigate to={signInAddress(window.location.href)} replace />;
  }
  return children;
}
