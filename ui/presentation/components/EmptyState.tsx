import type { ReactNode } from 'react';
import './components.css';

/** One sentence for an empty or failed view, with the one action that helps, if any. */
export function EmptyState({
  text,
  action,
  tone = 'empty',
}: {
  text: string;
  action?: ReactNode;
  tone?: 'empty' | 'error';
}) {
  return (
    <div
      className={`empty-state empty-state--${tone}`}
      role={tone === 'error' ? 'alert' : 'status'}
    >
      <svg
        className="empty-state__art"
        width="72"
        height="56"
        viewBox="0 0 72 56"
        aria-hidden="true"
      >
        <rect x="8" y="10" width="56" height="40" rx="8" fill="var(--color-content-block1)" />
        <rect x="18" y="20" width="28" height="4" rx="2" fill="var(--color-aura-deeper)" />
        <rect x="18" y="30" width="36" height="4" rx="2" fill="var(--color-aura-deeper)" />
        <rect x="18" y="40" width="20" height="4" rx="2" fill="var(--color-aura-deeper)" />
      </svg>
      <p className="empty-state__text">{text}</p>
      {action}
    </div>
  );
}
