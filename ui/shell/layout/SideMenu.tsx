import { ArchiveSidebar } from '../../workspace/archive/ArchiveSidebar';
import { LibrarySidebar } from '../../workspace/sidebar/LibrarySidebar';
import { TagSidebar } from '../../workspace/tags/TagSidebar';
import { ScreenPlaceholder } from '../ScreenPlaceholder';
import { SettingsMenu } from '../settingsMenu/SettingsMenu';
import { WindowDragRegion } from './WindowDragRegion';
import type { SideMenu as SideMenuKind } from './workspaceSections';

const SCREEN_OF: Record<
  Exclude<SideMenuKind, 'settings' | 'library' | 'tag' | 'archive'>,
  string
> = {
  highlights: 'hxcl划线侧栏',
};

/** The side menu a workspace section asks for. */
export function SideMenu({ menu }: { menu: SideMenuKind }) {
  if (menu === 'settings') return <SettingsMenu />;
  if (menu === 'library' || menu === 'tag' || menu === 'archive') {
    return (
      <WindowDragRegion className="side-menu">
        {menu === 'library' ? (
          <LibrarySidebar />
        ) : menu === 'tag' ? (
          <TagSidebar />
        ) : (
          <ArchiveSidebar />
        )}
      </WindowDragRegion>
    );
  }
  return (
    <WindowDragRegion className="side-menu">
      <ScreenPlaceholder screen={SCREEN_OF[menu]} />
    </WindowDragRegion>
  );
}
