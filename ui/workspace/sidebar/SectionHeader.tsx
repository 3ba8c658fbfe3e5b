import { Spin } from 'antd';
import { IconButton } from '../../presentation/components/IconButton';
import { Icon } from '../../shell/icons/Icon';

/**
 * A sidebar section's header: the open/close toggle with the title (whose id names the section's
 * tree), a spinner while the section stores a change, and its "new" button when it has one.
 */
export function SectionHeader({
  titleId,
  title,
  open,
  onToggle,
  busy = false,
  add,
}: {
  titleId: string;
  title: string;
  open: boolean;
  onToggle: () => void;
  busy?: boolean;
  add?: { label: string; onClick: () => void };
}) {
  return (
    <div className="sidebar-section__header">
      <button
        type="button"
        className="sidebar-section__toggle"
        aria-expanded={open}
        onClick={onToggle}
      >
        <Icon name={open ? 'icon_chevron_down' : 'icon_chevron_right'} size={12} />
        <span id={titleId}>{title}</span>
      </button>
      {busy && <Spin size="small" />}
      {add && (
        <IconButton label={add.label} icon={<Icon name="icon_plus" />} onClick={add.onClick} />
      )}
    </div>
  );
}
