import { hasSnapshot } from '../../model/conversions';
import { isLinkOnly } from '../../model/cardRules';
import type { Card } from '../../model/wire';
import type { MenuItem } from '../../presentation/components/actionMenu';
import { Icon } from '../../shell/icons/Icon';
import type { CopyForm, ExportForm } from '../cardDialogs';
import { allStarred } from './batchActions';

/** What the batch menu's items do; the toolbar passes the real ones, tests their own. */
export interface BatchHandlers {
  openLinks: () => void;
  readInTabs: () => void;
  copy: (cards: readonly Card[], form: CopyForm) => void;
  exportAs: (cards: readonly Card[], form: ExportForm) => void;
  star: () => void;
  move: () => void;
  tag: () => void;
  archive: () => void;
  restore: () => void;
  delete: () => void;
}

const icon = (name: string) => <Icon name={name} size={16} />;

/**
 * The batch menu over a selection. Every item is off while nothing is selected; counts are over
 * the cards each item acts on. On archived cards "Move" goes and "Archive" becomes "Restore to...".
 */
export function batchMenuItems(
  cards: readonly Card[],
  archived: boolean,
  t: (key: string, values?: Record<string, unknown>) => string,
  run: BatchHandlers,
): MenuItem[] {
  const none = cards.length === 0;
  const linked = cards.filter((card) => card.targetURL);
  const content = cards.filter((card) => !isLinkOnly(card));
  const snapshots = cards.filter((card) => hasSnapshot(card));
  const counted = (
    key: string,
    over: readonly Card[],
    action: (over: readonly Card[]) => void,
  ): MenuItem => ({
    label: t(key, { count: over.length }),
    disabled: over.length === 0,
    onAction: () => action(over),
  });
  const copy = (key: string, over: readonly Card[], form: CopyForm) =>
    counted(key, over, (list) => run.copy(list, form));
  const exportAs = (key: string, over: readonly Card[], form: ExportForm) =>
    counted(key, over, (list) => run.exportAs(list, form));
  return [
    {
      label: t('dksylj打开所有链接'),
      icon: icon('icon_open_link'),
      disabled: none,
      onAction: run.openLinks,
    },
    {
      label: t('zxbqyyd在新标签页阅读'),
      icon: icon('icon_type_article'),
      disabled: none,
      appendDivider: true,
      onAction: run.readInTabs,
    },
    {
      label: t('fzlj复制链接'),
      icon: icon('icon_menu_copy'),
      disabled: none,
      subMenus: [
        copy('fzgywlj复制个原文链接', linked, 'url'),
        copy('fzgMarkdownlj复制个Markdown链接', linked, 'markdown-link'),
        copy('fzgVantulj复制个Vantu链接', cards, 'vantu-link'),
        copy('fzgVantuMarkdownlj复制个VantuMarkdown链接', cards, 'vantu-markdown-link'),
      ],
    },
    {
      label: t('fz复制'),
      icon: icon('icon_menu_copy'),
      disabled: none,
      subMenus: [
        copy('fzgnrwcwb复制个内容为纯文本', content, 'text'),
        copy('fzgxmwMarkdown复制个项目为Markdown', content, 'markdown'),
        { ...copy('fzgsswHTML复制个收藏为HTML', content, 'html'), appendDivider: true },
        copy('fzgkzwHTML复制个快照为HTML', snapshots, 'snapshot-html'),
      ],
    },
    {
      label: t('dc导出'),
      icon: icon('icon_menu_export'),
      disabled: none,
      appendDivider: true,
      subMenus: [
        exportAs('dcgsswTXT导出个收藏为TXT', content, 'txt'),
        exportAs('dcgxmwMarkdown导出个项目为Markdown', content, 'markdown'),
        { ...exportAs('dcgsswHTML导出个收藏为HTML', content, 'html'), appendDivider: true },
        exportAs('dcgkzwHTML导出个快照为HTML', snapshots, 'snapshot-html'),
      ],
    },
    {
      label: t('xb星标'),
      icon: icon(allStarred(cards) ? 'icon_star_filled' : 'icon_star'),
      disabled: none,
      onAction: run.star,
    },
    {
      label: t('yd移动'),
      icon: icon('icon_folder'),
      hide: archived,
      disabled: none,
      onAction: run.move,
    },
    {
      label: t('bq标签'),
      icon: icon('icon_nav_tag'),
      disabled: none,
      appendDivider: true,
      onAction: run.tag,
    },
    archived
      ? {
          label: t('hfd恢复到'),
          icon: icon('icon_menu_restore'),
          disabled: none,
          onAction: run.restore,
        }
      : {
          label: t('gd归档'),
          icon: icon('icon_archive'),
          disabled: none,
          onAction: run.archive,
        },
    {
      label: t('sc删除'),
      icon: icon('icon_menu_delete'),
      disabled: none,
      onAction: run.delete,
    },
  ];
}
