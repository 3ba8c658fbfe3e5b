import type { MenuItem } from '../../presentation/components/actionMenu';
import { Icon } from '../../shell/icons/Icon';
import type { Mark } from '../../model/wire';
import { openShareSheet } from '../../share/ShareSheet';
import { COLOR_CHOICES } from './markRules';
import { copyMarks, exportMarks } from './highlightActions';

type T = (key: string, values?: Record<string, unknown>) => string;

const swatch = (color: string) => (
  <span className="mark-swatch-dot" style={{ background: color }} aria-hidden="true" />
);

/** Copy and export entries for marks (one mark, or the selection with counted labels). */
export function copyExportItems(t: T, marks: () => Mark[], heading: string, count?: number) {
  const label = (one: string, many: string) => (count === undefined ? t(one) : t(many, { count }));
  const copyLinks: MenuItem = {
    label: t('fzlj复制链接'),
    icon: <Icon name="icon_menu_copy" />,
    subMenus: [
      {
        label: label('fzvtlj复制Vantu链接', 'fzgvtlj复制个Vantu链接'),
        onAction: () => void copyMarks(marks(), 'vantu-link'),
      },
      {
        label: label('fzvtmdlj复制VantuMarkdown链接', 'fzgmdlj复制个Markdown链接'),
        onAction: () => void copyMarks(marks(), 'vantu-markdown-link'),
      },
    ],
  };
  const copy: MenuItem = {
    label: t('fz复制'),
    icon: <Icon name="icon_menu_copy" />,
    subMenus: [
      {
        label: label('fzwcwb复制为纯文本', 'fzgbzcwb复制个标注为纯文本'),
        onAction: () => void copyMarks(marks(), 'text'),
      },
      {
        label: label('fzwmd复制为Markdown', 'fzgbzmd复制个标注为Markdown'),
        onAction: () => void copyMarks(marks(), 'md'),
      },
      {
        label: label('fzwhtml复制为HTML', 'fzgbzhtml复制个标注为HTML'),
        onAction: () => void copyMarks(marks(), 'html'),
      },
    ],
  };
  const exportItem: MenuItem = {
    label: t('dc导出'),
    icon: <Icon name="icon_menu_export" />,
    subMenus: [
      {
        label: label('dcwtxt导出为TXT', 'dcgbztxt导出个标注为TXT'),
        onAction: () => void exportMarks(marks(), 'text', heading),
      },
      {
        label: label('dcwmd导出为Markdown', 'dcgbzmd导出个标注为Markdown'),
        onAction: () => void exportMarks(marks(), 'md', heading),
      },
      {
        label: label('dcwhtml导出为HTML', 'dcgbzhtml导出个标注为HTML'),
        onAction: () => void exportMarks(marks(), 'html', heading),
      },
      {
        label: label('dcwpdf导出为PDF', 'dcgbzpdf导出个标注为PDF'),
        onAction: () => void exportMarks(marks(), 'pdf', heading),
      },
    ],
  };
  return { copyLinks, copy, exportItem };
}

/** The five colours as menu entries. */
export function colorItems(t: T, onColor: (colorType: number) => void): MenuItem[] {
  return COLOR_CHOICES.map((choice) => ({
    label: t(`card$${choice.label}`),
    icon: swatch(choice.color),
    onAction: () => onColor(choice.colorType),
  }));
}

/** "Share Reading" for one mark: the share sheet of that mark alone. */
export function shareMarkItem(t: T, mark: Mark): MenuItem {
  return {
    label: t('card$fxyd分享阅读'),
    icon: <Icon name="icon_menu_share" />,
    onAction: () => openShareSheet({ kind: 'mark', id: mark.markID, title: mark.text ?? '' }),
  };
}
