import { lazyView } from './lazyView';

/* The views of the route table, each loaded when first shown. */

export const SignInRoute = lazyView(() => import('../../account/signInRoute/SignInRoute'));
export const AuthSuccessPage = lazyView(() => import('../../account/clientAuth/AuthSuccessPage'));
export const BindErrorPage = lazyView(() => import('../../account/BindErrorPage'));
export const ReaderView = lazyView(() => import('../../reader/ReaderView'));
export const SharedCardPage = lazyView(() => import('../../share/SharedPage'));
export const QuickSavePage = lazyView(() => import('../../workspace/add/QuickSavePage'));
export const UnishareLandingPage = lazyView(() => import('../../share/UnisharePreviewPage'));
export const Workspace = lazyView(() =>
  import('../layout/WorkspaceLayout').then(({ WorkspaceLayout }) => ({ default: WorkspaceLayout })),
);
