import { useEffect, useState } from 'react';
import { NavLink, useLocation } from 'react-router-dom';
import { isSectionOpen, setSectionOpen } from '../../model/keys';
import { Folder, Save, SmartFolder } from '../../model/libraryStores';
import type { DropTargetKind } from '../../model/dropRules';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { DropTarget } from '../cardList/DropTarget';
import { FolderIcon } from '../folders/FolderIcon';
import { FolderSection } from '../folders/FolderSection';
import './LibrarySidebar.css';

interface Row {
  to: string;
  label: string;
  icon: string;
  count: number;
  /** Where a dropped card goes; rows without one refuse cards. */
  target?: DropTargetKind;
}

function FixedRow({ row, active }: { row: Row; active: boolean }) {
  return (
    <DropTarget target={row.target ?? 'inbox'} droppable={Boolean(row.target)}>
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

/** The smart folders' place in the sidebar: their rows, foldable like the folders. */
function SmartFolderSection() {
  const { t } = useTranslation('card');
  const list = Save((state) => state.smartFolderList);
  const { pathname, search } = useLocation();
  const [open, setOpen] = useState(() => isSectionOpen('vantu_collapse_smartfolder'));
  if (list.length === 0) return null;
  const currentId = new URLSearchParams(search).get('id');
  return (
    <section>
      <div className="sidebar-section__header">
        <button
          type="button"
          className="sidebar-section__toggle"
          aria-expanded={open}
          onClick={() => {
            setOpen(!open);
            setSectionOpen('vantu_collapse_smartfolder', !open);
          }}
        >
          <Icon name={open ? 'icon_chevron_down' : 'icon_chevron_right'} size={12} />
          {t('znwjj智能文件夹')}
        </button>
      </div>
      {open &&
        list.map((folder) => {
          const active = pathname === '/smartfolder' && currentId === folder.idStr;
          return (
            <NavLink
              key={folder.idStr}
              to={`/smartfolder?id=${encodeURIComponent(folder.idStr)}`}
              className={`library-sidebar__row ${active ? 'is-active' : ''}`}
              aria-current={active ? 'page' : undefined}
            >
              <FolderIcon icon={folder} />
              <span className="library-sidebar__label">{folder.name}</span>
            </NavLink>
          );
        })}
    </section>
  );
}

/**
 * The library sidebar, "My Collection": the fixed views with their counts, the smart folders,
 * then the folder tree. Every row that can take a card is a drop target.
 */
export function LibrarySidebar() {
  const { t, tc } = useTranslation('card');
  const { pathname } = useLocation();
  const counts = Save();

  useEffect(() => {
    void Save.getState().getCountDetails();
    void SmartFolder.getState().fetchList();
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
        <FixedRow key={row.to} row={row} active={pathname === row.to} />
      ))}
      <SmartFolderSection />
      <FolderSection />
    </nav>
  );
}
