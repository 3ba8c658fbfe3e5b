import { HighlightsSidebar } from '../../reader/highlights/HighlightsSidebar';
import { ArchiveSidebar } from '../../workspace/archive/ArchiveSidebar';
import { LibrarySidebar } from '../../workspace/sidebar/LibrarySidebar';
import { TagSidebar } from '../../workspace/tags/TagSidebar';
import { SettingsMenu } from '../settingsMenu/SettingsMenu';
import { WindowDragRegion } from './WindowDragRegion';
import type { SideMenu as SideMenuKind } from './workspaceSections';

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
      <HighlightsSidebar />
    </WindowDragRegion>
  );
}
