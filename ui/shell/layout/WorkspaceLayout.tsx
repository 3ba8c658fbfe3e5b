import { useEffect, type ReactNode } from 'react';
import { Navigate, useLocation, useSearchParams } from 'react-router-dom';
import { startChangePoll } from '../../model/changePoll';
import { environment } from '../../client';
import { NavBar } from '../navbar/NavBar';
import { CardList } from '../../workspace/cardList/CardList';
import { FileDropOverlay } from '../../workspace/add/FileDropOverlay';
import { EditDialog } from '../../workspace/edit/EditDialog';
import { SearchPage } from '../../workspace/search/SearchPage';
import { OnboardingDialog } from '../../onboarding/OnboardingDialog';
import { useOnboardingStart } from '../../onboarding/useOnboardingStart';
import { ContentScreen } from './ContentScreen';
import { Header } from './Header';
import { ResizablePanel } from './ResizablePanel';
import { SideMenu } from './SideMenu';
import { WindowTitleBar } from './WindowTitleBar';
import { isCardListScreen, isSearchScreen, workspaceSections } from './workspaceSections';
import './WorkspaceLayout.css';

/**
 * The workspace: navigation bar, side menu and main column. A view that brings its own menu and
 * content (the tag filter) passes them in; otherwise the path decides.
 */
export function WorkspaceLayout({ menu, content }: { menu?: ReactNode; content?: ReactNode }) {
  const { pathname } = useLocation();
  const [query] = useSearchParams();
  const sections = workspaceSections(pathname, query.get('navi'));

  useEffect(() => startChangePoll().stop, []);
  useOnboardingStart();

  if (pathname === '/settings') return <Navigate to="/settings/account" replace />;
  const sideMenu = menu ?? (sections.menu && <SideMenu menu={sections.menu} />);
  const main =
    content ??
    (isSearchScreen(sections.content) ? (
      <SearchPage />
    ) : isCardListScreen(sections.content) ? (
      <CardList />
    ) : (
      sections.content && <ContentScreen screen={sections.content} />
    ));
  return (
    <section className="workspace">
      <NavBar />
      {sideMenu && <ResizablePanel>{sideMenu}</ResizablePanel>}
      <div className="workspace__column">
        {environment.target === 'desktop' && <WindowTitleBar />}
        {!pathname.startsWith('/settings') && (
          <Header cardList={isCardListScreen(sections.content)} />
        )}
        <main className="cb-layout-basic--main">{main}</main>
      </div>
      <OnboardingDialog />
      <EditDialog />
      <FileDropOverlay />
    </section>
  );
}
