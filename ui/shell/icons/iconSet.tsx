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
  icon_setting_library: <path d="M5 4.5h4v15H5zM10 4.5h4v15h-4zM15.2 5.3l3.8-1 3 14.5-3.8 1z" />,
  icon_setting_about: (
    <>
      <circle cx="12" cy="12" r="8.5" />
      <path d="M12 11v5.5M12 7.5v.5" />
    </>
  ),

  // The reader's toolbar and panels.
  icon_reader_bolt: <path d="M13 3 5 13.5h6L10 21l8-10.5h-6L13 3Z" />,
  icon_reader_style: (
    <path d="M4 19 9.5 5h1L16 19M6.3 14h7.4M17 11.5c1.8 0 3 .8 3 2.5v5M20 16.5c-.5 1.5-1.7 2.5-3 2.5-1.2 0-2-.7-2-1.7 0-1.6 2-2 5-2" />
  ),
  icon_reader_settings: <path d="M4 7h10M18 7h2M4 17h2M10 17h10M16 5v4M8 15v4" />,
  icon_reader_more: <path d="M5.5 12h.01M12 12h.01M18.5 12h.01" strokeWidth={3} />,
  icon_reader_close: <path d="M6 6l12 12M18 6 6 18" />,
  icon_reader_download: <path d="M12 4v11M7.5 10.5 12 15l4.5-4.5M5 19.5h14" />,
  icon_reader_marks: <path d="M5 19h14M7 15l8.5-8.5 2 2L9 17H7v-2Z" />,
  icon_reader_insight: (
    <path d="M12 3.5 13.8 9l5.7 1.5-5.7 1.5L12 17.5 10.2 12 4.5 10.5 10.2 9 12 3.5ZM18 16l.7 2 2 .7-2 .7-.7 2-.7-2-2-.7 2-.7.7-2Z" />
  ),
  icon_reader_minus: <path d="M6 12h12" />,
  icon_reader_assistant: (
    <path d="M4.5 5.5h15v10h-8l-4 3.5v-3.5h-3zM12 7.8l.8 2 2 .7-2 .7-.8 2-.8-2-2-.7 2-.7z" />
  ),
  icon_thumb_up: (
    <path d="M7.5 10.5v9h-3v-9zM7.5 10.5 11 4.5c1.5 0 2.5 1 2.2 2.5l-.6 3h5.2c1.2 0 2 1.1 1.7 2.2l-1.6 5.9c-.2.8-1 1.4-1.8 1.4H7.5" />
  ),
  icon_thumb_down: (
    <path d="M7.5 13.5v-9h-3v9zM7.5 13.5l3.5 6c1.5 0 2.5-1 2.2-2.5l-.6-3h5.2c1.2 0 2-1.1 1.7-2.2l-1.6-5.9c-.2-.8-1-1.4-1.8-1.4H7.5" />
  ),
  icon_reader_plus: <path d="M6 12h12M12 6v12" />,

  // A circular arrow around a download: a new version is ready.
  icon_windows_update: (
    <>
      <path d="M19.5 12a7.5 7.5 0 1 1-2.2-5.3" />
      <path d="M19.5 4.5v3h-3" />
      <path d="M12 8.5v6M9.5 12.5 12 15l2.5-2.5" stroke={accent} />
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

  // The card list: layouts, orders, header controls.
  icon_layout_detail_card: <path d="M4 4.5h7v7H4zM13 4.5h7v7h-7zM4 14h7v5.5H4zM13 14h7v5.5h-7z" />,
  icon_layout_compact_card: <path d="M4 5h7v4.5H4zM13 5h7v4.5h-7zM4 12h7v4.5H4zM13 12h7v4.5h-7z" />,
  icon_layout_detail_list: <path d="M4 5h16v5H4zM4 14h16v5H4z" />,
  icon_layout_compact_list: <path d="M4 5h16v3.5H4zM4 10.25h16v3.5H4zM4 15.5h16V19H4z" />,
  icon_layout_title_list: <path d="M4 6h16M4 10h16M4 14h16M4 18h16" />,
  icon_sort_best_match: (
    <>
      <circle cx="10.5" cy="10.5" r="5.5" />
      <path d="m14.5 14.5 5 5M8.5 10.5l1.5 1.5 2.5-3" />
    </>
  ),
  icon_sort_create_date: (
    <>
      <path d="M4.5 6h15v13.5h-15zM4.5 10h15M8.5 4v4M15.5 4v4" />
      <path d="M12 12.5v4M10 14.5h4" />
    </>
  ),
  icon_sort_update_date: (
    <>
      <path d="M4.5 6h15v13.5h-15zM4.5 10h15M8.5 4v4M15.5 4v4" />
      <path d="M9.5 15.5a2.7 2.7 0 1 0 .8-2.5M9.5 12.5v1.5H11" />
    </>
  ),
  icon_sort_title: <path d="M5 6.5V5h10v1.5M10 5v13M8 18h4M15 13h5M15 16h4M15 19h3" />,
  icon_sort_web: (
    <>
      <circle cx="12" cy="12" r="8" />
      <path d="M4 12h16M12 4c2.5 2.2 3.5 5 3.5 8s-1 5.8-3.5 8c-2.5-2.2-3.5-5-3.5-8s1-5.8 3.5-8z" />
    </>
  ),
  icon_filter: <path d="M4.5 5.5h15l-5.5 6.5v6l-4 1.5V12z" />,
  icon_archive: <path d="M4 5h16v4H4zM5.5 9v10h13V9M10 13h4" />,
  icon_chevron_down: <path d="m7 10 5 5 5-5" />,
  icon_chevron_right: <path d="m10 7 5 5-5 5" />,
  icon_chevron_left: <path d="m14 7-5 5 5 5" />,
  icon_star: <path d="m12 4.5 2.3 4.7 5.2.8-3.8 3.6.9 5.1-4.6-2.4-4.6 2.4.9-5.1L4.5 10l5.2-.8z" />,
  icon_star_filled: (
    <path
      d="m12 4.5 2.3 4.7 5.2.8-3.8 3.6.9 5.1-4.6-2.4-4.6 2.4.9-5.1L4.5 10l5.2-.8z"
      fill="#ffb800"
      stroke="#ffb800"
    />
  ),
  icon_folder: <path d="M4 6.5h5.5l2 2H20v10H4z" />,
  icon_smart_folder: (
    <path d="M4 6.5h5.5l2 2H20v10H4zM12 11.5l.9 1.8 1.9.3-1.4 1.3.4 1.9-1.8-.9-1.8.9.4-1.9-1.4-1.3 1.9-.3z" />
  ),
  icon_full_text: <path d="M6 4.5h8l4 4v11H6zM9 10h6M9 13h6M9 16h3M16.5 15.5l2.5 2.5" />,
  icon_inbox: <path d="M4 13.5 6.5 5h11l2.5 8.5V19H4zM4 13.5h5l1 2h4l1-2h5" />,
  icon_all: <path d="M5 5h6v6H5zM13 5h6v6h-6zM5 13h6v6H5zM13 13h6v6h-6z" />,
  icon_today: (
    <>
      <path d="M4.5 6h15v13.5h-15zM4.5 10h15M8.5 4v4M15.5 4v4" />
      <circle cx="12" cy="14.5" r="1.5" />
    </>
  ),
  icon_plus: <path d="M12 5v14M5 12h14" />,
  icon_mark: <path d="m14.5 4.5 5 5-8 8h-5v-5zM4 20.5h9" />,
  icon_open_link: <path d="M13 5h6v6M19 5l-8 8M17 14v5H5V7h5" />,
  // Card types; the colours are the types' own and stay the same in both themes.
  icon_type_article: (
    <>
      <path d="M6 3.5h9l3.5 3.5v13.5H6z" fill="var(--color-theme)" stroke="var(--color-theme)" />
      <path d="M9 10h6M9 13h6M9 16h4" stroke="#fff" />
    </>
  ),
  icon_type_link: (
    <path
      d="M10 14a3.5 3.5 0 0 0 5 0l3-3a3.5 3.5 0 0 0-5-5l-1 1M14 10a3.5 3.5 0 0 0-5 0l-3 3a3.5 3.5 0 0 0 5 5l1-1"
      stroke="var(--color-theme)"
      strokeWidth="2"
    />
  ),
  icon_type_clip: (
    <>
      <rect x="4" y="4" width="16" height="16" rx="4" fill="#fff" stroke="#1f2430" />
      <path d="M8 9.5h8M8 12.5h8M8 15.5h5" stroke="#1f2430" />
    </>
  ),
  icon_type_clip_dark: (
    <>
      <rect x="4" y="4" width="16" height="16" rx="4" fill="#3c3c3e" stroke="#d9d9d9" />
      <path d="M8 9.5h8M8 12.5h8M8 15.5h5" stroke="#d9d9d9" />
    </>
  ),
  icon_type_note: (
    <>
      <rect x="4" y="4" width="16" height="16" rx="4" fill="#FF7A00" stroke="#FF7A00" />
      <path d="m9 15.5 6-6M9 15.5h2" stroke="#fff" />
    </>
  ),
  icon_type_image: (
    <>
      <rect x="4" y="4" width="16" height="16" rx="4" fill="#FF54A6" stroke="#FF54A6" />
      <path d="m7 16 3.5-4 2.5 3 1.5-2 2.5 3" stroke="#fff" />
    </>
  ),
  icon_type_audio: (
    <>
      <rect x="4" y="4" width="16" height="16" rx="4" fill="#36CA35" stroke="#36CA35" />
      <path d="M9 9v6M12 7.5v9M15 10v4" stroke="#fff" />
    </>
  ),
  icon_type_video: (
    <>
      <rect x="4" y="4" width="16" height="16" rx="4" fill="#239622" stroke="#239622" />
      <path d="M10 8.5v7l5.5-3.5z" fill="#fff" stroke="#fff" />
    </>
  ),
  icon_type_file: (
    <>
      <rect x="4" y="4" width="16" height="16" rx="4" fill="#7B4FD8" stroke="#7B4FD8" />
      <path d="M9 8h4l2 2v6H9z" stroke="#fff" />
    </>
  ),
  // Card menu.
  icon_menu_copy: <path d="M8.5 8.5h10v11h-10zM5.5 15.5V4.5h10" />,
  icon_menu_export: <path d="M12 15V4.5M7.5 9 12 4.5 16.5 9M4.5 14v5.5h15V14" />,
  icon_menu_share: <path d="M12 15V4.5M8 8.5l4-4 4 4M6 11H4.5v8.5h15V11H18" />,
  // Float a mark's card: a push pin.
  icon_pin: <path d="M9 4.5h6M10 4.5v5.5l-3 3.5h10l-3-3.5V4.5M12 13.5v6" />,
  // Batch operations: stacked ticked boxes.
  icon_batch: (
    <>
      <rect x="7.5" y="7.5" width="12" height="12" rx="2.5" />
      <path d="M4.5 15V6.5a2 2 0 0 1 2-2H15M10.5 13.5l2 2 3.5-4" />
    </>
  ),
  // Visit history: a clock with the hand turning back.
  icon_history: (
    <>
      <path d="M4.5 12a7.5 7.5 0 1 0 2.2-5.3M4.5 4.5v3.5H8" />
      <path d="M12 8v4.5l3 2" />
    </>
  ),
  icon_menu_select: (
    <>
      <rect x="4.5" y="4.5" width="15" height="15" rx="3" />
      <path d="m8.5 12 2.5 2.5 4.5-5" />
    </>
  ),
  icon_menu_edit: <path d="M4.5 19.5h4l10-10-4-4-10 10zM13 7l4 4" />,
  icon_menu_snapshot: (
    <>
      <path d="M4 7.5h3l1.5-2h7l1.5 2h3v11H4z" />
      <circle cx="12" cy="13" r="3" />
    </>
  ),
  icon_menu_parse: <path d="M8 6 3.5 12 8 18M16 6l4.5 6-4.5 6M13.5 5l-3 14" />,
  icon_menu_delete: <path d="M4.5 7h15M9.5 7V4.5h5V7M6.5 7l1 12.5h9l1-12.5M10 11v5M14 11v5" />,
  icon_menu_restore: <path d="M5 12a7 7 0 1 0 2-5M4.5 4.5V9H9" />,
  // Adding, editing and searching.
  icon_upload: <path d="M12 16V4.5M7.5 9 12 4.5 16.5 9M5 19.5h14" />,
  icon_help: (
    <>
      <circle cx="12" cy="12" r="8.5" />
      <path d="M9.6 9.5a2.5 2.5 0 1 1 3.4 2.3c-.6.3-1 .8-1 1.5v.5M12 16.8v.2" />
    </>
  ),
  icon_search: <path d="M10.5 17a6.5 6.5 0 1 0 0-13 6.5 6.5 0 0 0 0 13ZM15.5 15.5 20 20" />,
  icon_close: <path d="M7 7l10 10M17 7 7 17" />,
  icon_picture: (
    <>
      <rect x="3.5" y="5" width="17" height="14" rx="2" />
      <path d="m3.5 16 5-5 4 4 3-3 5 5M15.5 9.5h.01" />
    </>
  ),
  icon_return: <path d="M19 6v5a3 3 0 0 1-3 3H6M9.5 10.5 6 14l3.5 3.5" />,
  icon_check: <path d="m5 12.5 4.5 4.5L19 7.5" />,
  // Account kinds of the bindings list: simple marks, coloured by the row when bound.
  icon_account_email: (
    <>
      <rect x="3.5" y="5.5" width="17" height="13" rx="2" />
      <path d="m4 7 8 6 8-6" />
    </>
  ),
  icon_account_phone: (
    <>
      <rect x="7" y="3" width="10" height="18" rx="2" />
      <path d="M11 17.5h2" />
    </>
  ),
  icon_account_wechat: (
    <>
      <path d="M10 5C6 5 3.5 7.4 3.5 10.2c0 1.6.8 3 2.2 4l-.5 2.1 2.4-1.2c.8.2 1.6.3 2.4.3" />
      <path d="M14.8 9.3c3.2 0 5.7 2 5.7 4.6 0 1.3-.7 2.5-1.8 3.3l.4 1.8-2-1c-.7.2-1.5.3-2.3.3-3.2 0-5.7-2-5.7-4.4s2.5-4.6 5.7-4.6Z" />
      <path d="M7.5 9h.01M11.5 9h.01M13 13.5h.01M16.5 13.5h.01" />
    </>
  ),
  icon_account_weibo: (
    <>
      <path d="M10.5 19.5c-4 0-7-2-7-4.6 0-2.8 3.6-6.4 6.6-6.9 1.3-.2 1.7.8 1.3 2 1.4-.6 3.7-1 3.6.7 2.1.3 3.5 1.5 3.5 3 0 3-3.8 5.8-8 5.8Z" />
      <path d="M15 5.5a4 4 0 0 1 4.5 4.5" />
    </>
  ),
  icon_account_google: (
    <path d="M19.5 12.2c0-.6 0-1.1-.2-1.7H12v3.2h4.2a3.8 3.8 0 0 1-1.6 2.4A7.5 7.5 0 1 1 17 6.8" />
  ),
  icon_account_apple: (
    <>
      <path d="M15.5 12.5c0-2 1.6-3 1.7-3-1-1.4-2.4-1.6-2.9-1.6-1.2-.1-2.4.7-3 .7s-1.6-.7-2.6-.7c-1.4 0-2.6.8-3.3 2-1.4 2.4-.4 6 1 8 .7 1 1.5 2 2.5 2s1.4-.6 2.6-.6 1.5.6 2.6.6 1.7-1 2.4-2c.7-1.1 1-2.1 1-2.2 0 0-2-.8-2-3.2Z" />
      <path d="M13.5 6.3c.5-.7.9-1.6.8-2.5-.8 0-1.7.5-2.3 1.2-.5.6-.9 1.5-.8 2.4.9.1 1.8-.4 2.3-1.1Z" />
    </>
  ),
  // Where the apps come from: a browser, a phone, a computer.
  icon_app_browser: (
    <>
      <circle cx="12" cy="12" r="8.5" />
      <path d="M3.5 12h17M12 3.5c2.3 2.3 3.4 5.2 3.4 8.5s-1.1 6.2-3.4 8.5c-2.3-2.3-3.4-5.2-3.4-8.5S9.7 5.8 12 3.5Z" />
    </>
  ),
  icon_app_file: <path d="M6.5 3.5h7l4 4v13h-11zM13.5 3.5v4h4M12 10.5v6M9.5 14l2.5 2.5 2.5-2.5" />,
  icon_app_mobile: (
    <>
      <rect x="7" y="3" width="10" height="18" rx="2" />
      <path d="M11 17.5h2" />
    </>
  ),
  icon_app_desktop: (
    <>
      <rect x="3.5" y="4.5" width="17" height="11.5" rx="1.5" />
      <path d="M9 20h6M12 16v4" />
    </>
  ),
  icon_copy: (
    <>
      <rect x="8.5" y="8.5" width="11" height="11" rx="2" />
      <path d="M15.5 8.5V6a1.5 1.5 0 0 0-1.5-1.5H6A1.5 1.5 0 0 0 4.5 6v8A1.5 1.5 0 0 0 6 15.5h2.5" />
    </>
  ),
};
