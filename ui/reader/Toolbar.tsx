import { Dropdown } from 'antd';
import { IconButton } from '../presentation/components/IconButton';
import { toMenuItems } from '../presentation/components/actionMenu';
import type { ToolbarKey } from './cardView';
import type { ToolbarAction } from './toolbarActions';

/** The pinned actions in the header; "More" holds every action that is not pinned. */
export function Toolbar({
  actions,
  pinned,
}: {
  actions: readonly ToolbarAction[];
  pinned: readonly ToolbarKey[];
}) {
  const byKey = new Map(actions.map((action) => [action.key, action]));
  const unpinned = actions.filter(
    (action) => action.key !== 'more' && !pinned.includes(action.key),
  );
  return (
    <div className="reader-toolbar" role="toolbar">
      {pinned.map((key) => {
        const action = byKey.get(key);
        if (!action || action.hide) return null;
        const subMenus = key === 'more' ? unpinned : action.subMenus;
        const button = (
          <IconButton
            key={key}
            label={action.label}
            icon={action.icon}
            active={action.active}
            disabled={action.disabled}
            onClick={subMenus ? undefined : action.onAction}
          />
        );
        if (!subMenus) return button;
        return (
          <Dropdown
            key={key}
            trigger={key === 'more' ? ['hover', 'click'] : ['click']}
            disabled={action.disabled}
            menu={{ items: toMenuItems(subMenus), style: { minWidth: 180 } }}
          >
            <span>{button}</span>
          </Dropdown>
        );
      })}
    </div>
  );
}
