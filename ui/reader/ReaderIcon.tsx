import { Icon } from '../shell/icons/Icon';

/* The reader's icon names, drawn from the interface's one icon set. */

const NAMES: Record<string, string> = {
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
  bolt: 'icon_reader_bolt',
  style: 'icon_reader_style',
  settings: 'icon_reader_settings',
  more: 'icon_reader_more',
  close: 'icon_reader_close',
  download: 'icon_reader_download',
  marks: 'icon_reader_marks',
  insight: 'icon_reader_insight',
  assistant: 'icon_reader_assistant',
  minus: 'icon_reader_minus',
  plus: 'icon_reader_plus',
  highlight: 'icon_mark',
  note: 'icon_menu_edit',
  zoom: 'icon_reader_plus',
  pin: 'icon_pin',
};

/** One reader icon by name (16 px unless given). */
export function ReaderIcon({ name, size = 16 }: { name: string; size?: number }) {
  const icon = NAMES[name];
  return icon ? <Icon name={icon} size={size} /> : null;
}
