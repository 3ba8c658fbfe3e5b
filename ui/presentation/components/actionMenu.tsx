import type { MenuProps } from 'antd';
import type { ReactNode } from 'react';

/** One entry of an action menu (card menu, batch menu and the other workspace menus). */
export interface MenuItem {
  label: string;
  icon?: ReactNode;
  onAction?: () => void;
  disabled?: boolean;
  /** Not shown at all. */
  hide?: boolean;
  /** A divider follows this item. */
  appendDivider?: boolean;
  subMenus?: MenuItem[];
  subMenuWidth?: number;
  /** A custom row instead of icon and label. */
  renderer?: () => ReactNode;
}

type AntdItems = NonNullable<MenuProps['items']>;

/** The toolkit's menu items for a list of action items: hidden ones dropped, dividers placed. */
export function toMenuItems(items: readonly MenuItem[], prefix = ''): AntdItems {
  const out: AntdItems = [];
  items
    .filter((item) => !item.hide)
    .forEach((item, index) => {
      const key = `${prefix}${index}`;
      const label = item.renderer ? item.renderer() : item.label;
      const children = item.subMenus && toMenuItems(item.subMenus, `${key}-`);
      out.push(
        children
          ? {
              key,
              label,
              icon: item.icon,
              disabled: item.disabled,
              children,
              popupClassName: 'action-submenu',
              ...(item.subMenuWidth ? { style: { minWidth: item.subMenuWidth } } : {}),
            }
          : {
              key,
              label,
              icon: item.icon,
              disabled: item.disabled,
              onClick: item.onAction,
            },
      );
      if (item.appendDivider) out.push({ type: 'divider', key: `${key}-divider` });
    });
  // A divider never ends a menu.
  while (out.length > 0 && out[out.length - 1]?.type === 'divider') out.pop();
  return out;
}
