import type { ReactElement } from 'react';
import { Icon } from '../shell/icons/Icon';

/* The reader's icons: the interface's set where it has one, a few of the reader's own. */

const SHARED: Record<string, string> = {
  share: 'icon_menu_share',
  link: 'icon_open_link',
  copy: 'icon_menu_copy',
  export: 'icon_menu_export',
  star: 'icon_star',
  'star-filled': 'icon_star_filled',
  folder: 'icon_folder',
  edit: 'icon_menu_edit',
  rule: 'icon_menu_parse',
  archive: 'icon_archive',
  delete: 'icon_menu_delete',
  logo: 'icon_logo',
};

const OWN: Record<string, ReactElement> = {
  bolt: <path d="M13 3 5 13.5h6L10 21l8-10.5h-6L13 3Z" />,
  style: (
    <path d="M4 19 9.5 5h1L16 19M6.3 14h7.4M17 11.5c1.8 0 3 .8 3 2.5v5M20 16.5c-.5 1.5-1.7 2.5-3 2.5-1.2 0-2-.7-2-1.7 0-1.6 2-2 5-2" />
  ),
  settings: <path d="M4 7h10M18 7h2M4 17h2M10 17h10M16 5v4M8 15v4" />,
  more: <path d="M5.5 12h.01M12 12h.01M18.5 12h.01" strokeWidth={3} />,
  close: <path d="M6 6l12 12M18 6 6 18" />,
  download: <path d="M12 4v11M7.5 10.5 12 15l4.5-4.5M5 19.5h14" />,
  marks: <path d="M5 19h14M7 15l8.5-8.5 2 2L9 17H7v-2Z" />,
  insight: (
    <path d="M12 3.5 13.8 9l5.7 1.5-5.7 1.5L12 17.5 10.2 12 4.5 10.5 10.2 9 12 3.5ZM18 16l.7 2 2 .7-2 .7-.7 2-.7-2-2-.7 2-.7.7-2Z" />
  ),
  minus: <path d="M6 12h12" />,
  plus: <path d="M6 12h12M12 6v12" />,
};

/** One reader icon by name (16 px unless given). */
export function ReaderIcon({ name, size = 16 }: { name: string; size?: number }) {
  if (SHARED[name]) return <Icon name={SHARED[name]} size={size} />;
  const own = OWN[name];
  if (!own) return null;
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.6}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {own}
    </svg>
  );
}
