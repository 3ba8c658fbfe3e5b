import { Tooltip } from 'antd';
import type { ButtonHTMLAttributes, ReactNode } from 'react';
import './components.css';

type Props = Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'aria-label' | 'title'> & {
  /** Tooltip text, also the button's accessible name. */
  label: string;
  icon: ReactNode;
  active?: boolean;
};

/** A button that shows only an icon; its tooltip text is its accessible name. */
export function IconButton({ label, icon, active, className, ...rest }: Props) {
  return (
    <Tooltip title={label} mouseEnterDelay={0.4}>
      <button
        type="button"
        aria-label={label}
        className={['icon-button', active ? 'is-active' : '', className ?? ''].join(' ').trim()}
        {...rest}
      >
        {icon}
      </button>
    </Tooltip>
  );
}
