import type { ReactElement } from 'react';

/*
 * The interface's own icons, drawn on a 24-unit grid. Strokes and fills follow `currentColor`
 * or the palette's variables, so most need nothing for the dark theme; a name with "_dark"
 * replaces its plain name in the dark theme.
 */

const accent = 'var(--color-theme)';

export const ICONS: Record<string, ReactElement> = {
  icon_logo: (
    <>
      <rect x="2" y="2" width="20" height="20" rx="6" fill="#1f2430" stroke="none" />
      <path d="M7 7.5 12 17l5-9.5" stroke="#fff" strokeWidth="2.2" />
    </>
  ),
  icon_logo_dark: (
    <>
      <rect x="2" y="2" width="20" height="20" rx="6" fill="#f2f3f5" stroke="none" />
      <path d="M7 7.5 12 17l5-9.5" stroke="#1f2430" strokeWidth="2.2" />
    </>
  ),

  // Navigation: a library drawer, a tag, a highlighter stroke, an archive box.
  icon_nav_save: <path d="M4 6.5h16M6 4h12M4.5 9h15v10.5h-15zM9.5 13h5" />,
  icon_nav_save_selected: (
    <>
      <path d="M4 6.5h16M6 4h12" stroke={accent} />
      <path d="M4.5 9h15v10.5h-15z" fill={accent} stroke={accent} />
      <path d="M9.5 13h5" stroke="#fff" />
    </>
  ),
  icon_nav_tag: (
    <>
      <path d="M4 4h7.5l8.5 8.5-7.5 7.5L4 11.5z" />
      <circle cx="8.5" cy="8.5" r="1.3" />
    </>
  ),
  icon_nav_tag_selected: (
    <>
      <path d="M4 4h7.5l8.5 8.5-7.5 7.5L4 11.5z" fill={accent} stroke={accent} />
      <circle cx="8.5" cy="8.5" r="1.3" stroke="#fff" />
    </>
  ),
  icon_nav_highlights: (
    <>
      <path d="m14.5 4.5 5 5-8 8h-5v-5z" />
      <path d="M4 20.5h16" />
    </>
  ),
  icon_nav_highlights_selected: (
    <>
      <path d="m14.5 4.5 5 5-8 8h-5v-5z" fill={accent} stroke={accent} />
      <path d="M4 20.5h16" stroke={accent} />
    </>
  ),
  icon_nav_archive: (
    <>
      <path d="M3.5 5h17v4h-17zM5 9v10.5h14V9M10 13h4" />
    </>
  ),
  icon_nav_archive_selected: (
    <>
      <path d="M3.5 5h17v4h-17z" stroke={accent} />
      <path d="M5 9v10.5h14V9z" fill={accent} stroke={accent} />
      <path d="M10 13h4" stroke="#fff" />
    </>
  ),

  // Settings button and menu.
  icon_setting: (
    <>
      <circle cx="12" cy="12" r="3" />
      <path d="M12 3v2.5M12 18.5V21M3 12h2.5M18.5 12H21M5.6 5.6l1.8 1.8M16.6 16.6l1.8 1.8M5.6 18.4l1.8-1.8M16.6 7.4l1.8-1.8" />
    </>
  ),
  icon_setting_selected: (
    <>
      <circle cx="12" cy="12" r="3" fill={accent} stroke={accent} />
      <path
        d="M12 3v2.5M12 18.5V21M3 12h2.5M18.5 12H21M5.6 5.6l1.8 1.8M16.6 16.6l1.8 1.8M5.6 18.4l1.8-1.8M16.6 7.4l1.8-1.8"
        stroke={accent}
      />
    </>
  ),
  icon_setting_account: (
    <>
      <circle cx="12" cy="8.5" r="3.5" />
      <path d="M5 20c.8-3.6 3.6-5.5 7-5.5s6.2 1.9 7 5.5" />
    </>
  ),
  icon_setting_statistics: <path d="M5 20V13M10 20V8M15 20v-5M20 20V5M3 20.5h18" />,
  icon_setting_dup_link_detect: (
    <>
      <path d="M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1" />
      <path d="M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1" />
    </>
  ),
  icon_setting_trash: (
    <path d="M4 6.5h16M9.5 6.5V4h5v2.5M6 6.5l1 13.5h10l1-13.5M10 10.5v6M14 10.5v6" />
  ),
  icon_setting_theme: (
    <>
      <circle cx="12" cy="12" r="8.5" />
      <path d="M12 3.5v17a8.5 8.5 0 0 0 0-17z" fill="currentColor" />
    </>
  ),
  icon_setting_domain_list: (
    <>
      <circle cx="12" cy="12" r="8.5" />
      <path d="M3.5 12h17M12 3.5c2.5 2.5 3.5 5.3 3.5 8.5s-1 6-3.5 8.5c-2.5-2.5-3.5-5.3-3.5-8.5s1-6 3.5-8.5z" />
    </>
  ),
  icon_setting_export: <path d="M12 3.5v11M7.5 8 12 3.5 16.5 8M4.5 14v6h15v-6" />,
  icon_settings_integration: (
    <>
      <rect x="3.5" y="3.5" width="7" height="7" rx="1.5" />
      <rect x="13.5" y="13.5" width="7" height="7" rx="1.5" />
      <path d="M10.5 7h3.5a3 3 0 0 1 3 3v3.5M13.5 17H10a3 3 0 0 1-3-3v-3.5" />
    </>
  ),
  icon_vantu_insight: (
    <path d="M12 3.5 13.8 10.2 20.5 12l-6.7 1.8L12 20.5l-1.8-6.7L3.5 12l6.7-1.8zM18.5 3.5v3M17 5h3" />
  ),
  icon_setting_extension: (
    <path d="M9 4.5h4v2.5a1.5 1.5 0 0 0 3 0V4.5h3.5V9H17a1.5 1.5 0 0 0 0 3h2.5v7.5H15V17a1.5 1.5 0 0 0-3 0v2.5H4.5V15H7a1.5 1.5 0 0 0 0-3H4.5V4.5z" />
  ),
  icon_setting_plugin: (
    <>
      <path d="M12 4v11M7.5 10.5 12 15l4.5-4.5" />
      <path d="M4.5 17v3h15v-3" />
    </>
  ),
  icon_setting_about: (
    <>
      <circle cx="12" cy="12" r="8.5" />
      <path d="M12 11v5.5M12 7.5v.5" />
    </>
  ),

  icon_changelog: (
    <>
      <path d="M12 4a5.5 5.5 0 0 0-5.5 5.5V14L5 16.5h14L17.5 14V9.5A5.5 5.5 0 0 0 12 4z" />
      <path d="M10 19a2 2 0 0 0 4 0" />
    </>
  ),

  // Window buttons, drawn thin for their 12-pixel size.
  icon_window_minimize: <path d="M3 12h18" />,
  icon_window_maximize: <rect x="3.5" y="3.5" width="17" height="17" />,
  icon_window_restore: <path d="M3.5 7.5h13v13h-13zM7.5 7.5V3.5h13v13h-4" />,
  icon_window_close: <path d="m4 4 16 16M20 4 4 20" />,
};
