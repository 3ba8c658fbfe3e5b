import { useQuery } from '@tanstack/react-query';
import { NavLink, useLocation } from 'react-router-dom';
import { SmartFolderSection } from '../../insight/smartFolders/SmartFolderSection';
import { libraryCountsQuery } from '../../model/libraryQueries';
import type { DropTargetKind } from '../../model/dropRules';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { DropTarget } from '../cardList/DropTarget';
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

/**
 * The library sidebar, "My Collection": the fixed views with their counts, the smart folders,
 * then the folder tree. Every row that can take a card is a drop target.
 */
export function LibrarySidebar() {
  const { t, tc } = useTranslation('card');
  const { pathname } = useLocation();
  const counts = useQuery(libraryCountsQuery()).data;

  const fixed: Row[] = [
    {
      to: '/inbox',
      label: t('wfl未分类'),
      icon: 'icon_inbox',
      count: counts?.inboxSize ?? 0,
      target: 'inbox',
    },
    { to: '/all', label: t('qb全部'), icon: 'icon_all', count: counts?.allSize ?? 0 },
    {
      to: '/starred',
      label: t('xb星标'),
      icon: 'icon_star',
      count: counts?.starSize ?? 0,
      target: 'starred',
    },
    { to: '/today', label: tc('jt今天'), icon: 'icon_today', count: counts?.todaySize ?? 0 },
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
