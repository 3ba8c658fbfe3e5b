import { useEffect } from 'react';
import { NavLink, useLocation } from 'react-router-dom';
import { Folder, Save } from '../../model/libraryStores';
import type { DropTargetKind } from '../../model/dropRules';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { DropTarget } from '../cardList/DropTarget';
import './LibrarySidebar.css';

interface Row {
  to: string;
  label: string;
  icon: string;
  count: number;
  /** Where a dropped card goes; rows without one refuse cards. */
  target?: DropTargetKind;
  id?: string;
}

function SidebarRow({ row, active }: { row: Row; active: boolean }) {
  return (
    <DropTarget target={row.target ?? 'inbox'} id={row.id} droppable={Boolean(row.target)}>
      <NavLink
        to={row.to}
        className={`library-sidebar__row ${active ? 'is-active' : ''}`}
        aria-current={active ? 'page' : undefined}
      >
        <Icon name={row.icon} size={16} />
        <span className="library-sidebar__label">{row.label}</span>
        <span className="library-sidebar__count">{row.count > 0 ? row.count : ''}</span>
      </NavLink>
    </DropTarget>
  );
}

/**
 * The library's side menu: the fixed views with their counts, then the folders. Every row that
 * can take a card is a drop target.
 */
export function LibrarySidebar() {
  const { t, tc } = useTranslation('card');
  const { pathname, search } = useLocation();
  const counts = Save();
  const folders = Folder((state) => state.folderList);
  const currentId = new URLSearchParams(search).get('id');

  useEffect(() => {
    void Save.getState().getCountDetails();
    void Folder.getState().getFolderList();
  }, []);

  const fixed: Row[] = [
    {
      to: '/inbox',
      label: t('wfl未分类'),
      icon: 'icon_inbox',
      count: counts.inboxCount,
      target: 'inbox',
    },
    { to: '/all', label: t('qb全部'), icon: 'icon_all', count: counts.allCount },
    {
      to: '/starred',
      label: t('xb星标'),
      icon: 'icon_star',
      count: counts.starredCount,
      target: 'starred',
    },
    { to: '/today', label: tc('jt今天'), icon: 'icon_today', count: counts.recentCount },
  ];
  return (
    <nav className="library-sidebar" aria-label={t('wdsc我的收藏')}>
      <h3 className="library-sidebar__heading">{t('wdsc我的收藏')}</h3>
      {fixed.map((row) => (
        <SidebarRow key={row.to} row={row} active={pathname === row.to} />
      ))}
      {folders.length > 0 && <h3 className="library-sidebar__heading">{t('wjj文件夹')}</h3>}
      {folders.map((folder) => (
        <div
          key={folder.groupId}
          style={{ paddingLeft: folder.parentNodes.length * 16 }}
          className="library-sidebar__folder"
        >
          <SidebarRow
            row={{
              to: `/folder?id=${encodeURIComponent(folder.groupId)}`,
              label: folder.groupName,
              icon: 'icon_folder',
              count: folder.size,
              target: 'folder',
              id: folder.groupId,
            }}
            active={pathname === '/folder' && currentId === folder.groupId}
          />
        </div>
      ))}
    </nav>
  );
}
