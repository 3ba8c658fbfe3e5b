import { lazyView, placeholderView } from './lazyView';

/* The views of the route table, each loaded when first shown. */

export const SignInRoute = lazyView(() => import('../../account/signInRoute/SignInRoute'));
export const AuthSuccessPage = lazyView(() => import('../../account/clientAuth/AuthSuccessPage'));
export const BindErrorPage = lazyView(() => import('../../account/BindErrorPage'));
export const ReaderView = lazyView(() => import('../../reader/ReaderView'));
export const SharedCardPage = placeholderView('fxkp分享卡片');
export const QuickSavePage = lazyView(() => import('../../workspace/add/QuickSavePage'));
export const UnishareLandingPage = placeholderView('fxkpljy分享卡片落地页');
export const Workspace = lazyView(() =>
  import('../layout/WorkspaceLayout').then(({ WorkspaceLayout }) => ({ default: WorkspaceLayout })),
);
