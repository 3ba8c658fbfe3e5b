import { Suspense } from 'react';
import { Navigate, Route, Routes, useLocation } from 'react-router-dom';
import { backgroundOf } from './background';
import {
  AuthSuccessPage,
  BindErrorPage,
  QuickSavePage,
  ReaderView,
  SharedCardPage,
  SignInRoute,
  UnishareLandingPage,
  Workspace,
} from './views';
import './AppRoutes.css';

/** Path prefixes that open the workspace; its own tables pick menu and content. */
export const WORKSPACE_PREFIXES = [
  '/inbox',
  '/all',
  '/starred',
  '/today',
  '/smartfolder',
  '/folder',
  '/search',
  '/tag',
  '/highlights',
  '/archive',
  '/settings',
  '/tagfilter',
];

function mainRoutes() {
  return (
    <>
      {['/signin', '/signup', '/password_reset'].map((path) => (
        <Route key={path} path={path} element={<SignInRoute />} />
      ))}
      <Route path="/auth-success/:url" element={<AuthSuccessPage />} />
      <Route path="/bind_error" element={<BindErrorPage />} />
      <Route path="/card" element={<ReaderView />} />
      <Route path="/highlight" element={<ReaderView />} />
      <Route path="/share/:id" element={<SharedCardPage />} />
      <Route path="/tool/collection" element={<QuickSavePage />} />
      <Route path="/" element={<Navigate to="/inbox" replace />} />
      {WORKSPACE_PREFIXES.map((path) => (
        <Route key={path} path={`${path}/*`} element={<Workspace />} />
      ))}
      <Route path="/unishare/:id/*" element={<UnishareLandingPage />} />
    </>
  );
}

/**
 * The route table. A location opened over another (the reader over the list) keeps the other
 * on screen underneath: the table is matched against the background, and the few views that
 * can open over it against the real location on top.
 */
export function AppRoutes() {
  const location = useLocation();
  const background = backgroundOf(location);
  return (
    <>
      <div className={background ? 'app-routes app-routes--under' : 'app-routes'}>
        <Suspense fallback={null}>
          <Routes location={background ?? location}>{mainRoutes()}</Routes>
        </Suspense>
      </div>
      {background && (
        <div className="app-routes--over">
          <Suspense fallback={null}>
            <Routes>
              <Route path="/card" element={<ReaderView />} />
              {['/tag', '/', '/archive/*'].map((path) => (
                <Route key={path} path={path} element={<Workspace />} />
              ))}
            </Routes>
          </Suspense>
        </div>
      )}
    </>
  );
}
