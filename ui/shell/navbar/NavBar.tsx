import { Link, useLocation, useNavigate, useSearchParams } from 'react-router-dom';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../icons/Icon';
import { backgroundOf } from '../routes/background';
import { WindowDragRegion } from '../layout/WindowDragRegion';
import { HistoryButton } from '../../workspace/history/HistoryButton';
import { ChangelogBadge } from './ChangelogBadge';
import { NAV_ITEMS, activeNavItem, type NavItem } from './navItems';
import { SettingsButton } from './SettingsButton';
import { UpdateButton } from './UpdateButton';
import { useDropSwitch } from './useDropSwitch';
import './NavBar.css';

/** Height of one item; the indicator moves by it. */
const ITEM_HEIGHT = 64;

function NavBarItem({ item, active }: { item: NavItem; active: boolean }) {
  const { t } = useTranslation('inbox');
  const navigate = useNavigate();
  const location = useLocation();
  // The list stays mounted underneath while a card is dragged on, so its drag can finish; a
  // second switch goes back to that list. The active entry does not switch.
  const drop = useDropSwitch(active ? { ...item, dropTarget: undefined } : item, (link) => {
    const background = backgroundOf(location);
    if (background) navigate(background);
    else navigate(link, { state: { background: location } });
  });
  return (
    <Link
      to={item.link}
      className={active ? 'nav-bar__item active' : 'nav-bar__item'}
      aria-label={t(item.label)}
      title={t(item.label)}
      data-drop-target={item.dropTarget}
      onDragOver={item.dropTarget ? (event) => event.preventDefault() : undefined}
      {...drop}
    >
      <Icon name={active ? `${item.icon}_selected` : item.icon} size={48} />
    </Link>
  );
}

/**
 * The left bar: logo, the four areas with an indicator that slides to the active one, and the
 * footer (update, visit history, changelog, settings).
 */
export function NavBar() {
  const { pathname } = useLocation();
  const [query] = useSearchParams();
  const active = activeNavItem(pathname, query.get('navi'));
  const index = NAV_ITEMS.findIndex((item) => item.key === active);
  return (
    <WindowDragRegion className="nav-bar">
      {/* The interface's own start page, loaded afresh. */}
      <a className="nav-bar__logo" href={`${window.location.origin}/`}>
        <Icon name="icon_logo" size={32} />
      </a>
      <nav className="nav-bar__items">
        {index >= 0 && (
          <span
            className="nav-bar__indicator"
            style={{ transform: `translateY(${index * ITEM_HEIGHT}px)` }}
          />
        )}
        {NAV_ITEMS.map((item) => (
          <NavBarItem key={item.key} item={item} active={item.key === active} />
        ))}
      </nav>
      <div className="nav-bar__footer">
        <UpdateButton />
        <HistoryButton />
        <ChangelogBadge />
        <SettingsButton />
      </div>
    </WindowDragRegion>
  );
}
