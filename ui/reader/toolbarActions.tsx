import type { ReactNode } from 'react';
import { hasSnapshot } from '../model/conversions';
import { BookmarkType } from '../model/enums';
import { canShareReading, isLinkOnly } from '../model/cardRules';
import type { Card } from '../model/wire';
import type { MenuItem } from '../presentation/components/actionMenu';
import type { CustomAction } from '../client/customActions';
import type { CopyForm, ExportForm } from '../workspace/cardDialogs';
import type { ToolbarKey } from './cardView';
import { ReaderIcon } from './ReaderIcon';

/** What the toolbar can do to the open card; the reader supplies each operation. */
export interface ToolbarContext {
  card: Card;
  t: (key: string) => string;
  customActions: readonly CustomAction[];
  runCustomAction: (action: CustomAction) => void;
  openManager: (tab: 'default' | 'custom') => void;
  share?: () => void;
  openLink: () => void;
  copy: (form: CopyForm) => void;
  exportAs: (form: ExportForm) => void;
  toggleStar: () => void;
  /** Opens the card editor, on its folder page for "folder"; missing until the editor exists. */
  edit?: (step?: 'folder') => void;
  openStyle: () => void;
  /** The prompt menu of the assistant, for cards it can read. */
  assistantMenu?: MenuItem[];
  parsingRule: () => void;
  archive: () => void;
  remove: () => void;
}

export interface ToolbarAction extends MenuItem {
  key: ToolbarKey;
  /** Drawn as switched on (a starred card's star). */
  active?: boolean;
}

const icon = (name: string): ReactNode => <ReaderIcon name={name} />;

/** Every toolbar action for this card, by key, in the table's order. */
export function toolbarActions(c: ToolbarContext): ToolbarAction[] {
  const { card, t } = c;
  const linkOnly = isLinkOnly(card);
  const snapshot = hasSnapshot(card);
  const copy = (label: string, form: CopyForm, disabled = false): MenuItem => ({
    label: t(label),
    disabled,
    onAction: () => c.copy(form),
  });
  const exportItem = (label: string, form: ExportForm, disabled = false): MenuItem => ({
    label: t(label),
    disabled,
    onAction: () => c.exportAs(form),
  });
  return [
    {
      key: 'customAction',
      label: t('zdydz自定义动作'),
      icon: icon('bolt'),
      subMenus: [
        ...c.customActions.map((action) => ({
          label: action.name,
          icon:
            action.coverType === 1 && action.coverContent ? (
              <span>{action.coverContent}</span>
            ) : (
              icon('bolt')
            ),
          onAction: () => c.runCustomAction(action),
        })),
        { label: t('bjzdydz编辑自定义动作'), onAction: () => c.openManager('custom') },
      ],
    },
    {
      key: 'share',
      label: t('fxyd分享阅读'),
      icon: icon('share'),
      disabled: !c.share || !canShareReading(card),
      onAction: c.share,
    },
    {
      key: 'openLink',
      label: t('dklj打开链接'),
      icon: icon('link'),
      disabled: !card.targetURL,
      onAction: c.openLink,
    },
    {
      key: 'copyLink',
      label: t('fzlj复制链接'),
      icon: icon('copy'),
      subMenus: [
        copy('fzwz复制网址', 'url', !card.targetURL),
        copy('fzMarkdownlj复制Markdown链接', 'markdown-link', !card.targetURL),
        copy('fzVantulj复制Vantu链接', 'vantu-link'),
        copy('fzVantuMarkdownlj复制VantuMarkdown链接', 'vantu-markdown-link'),
      ],
    },
    {
      key: 'copyContent',
      label: t('fz复制'),
      icon: icon('copy'),
      subMenus: [
        copy('fzwcwb复制为纯文本', 'text', linkOnly),
        copy('fzwMarkdown复制为Markdown', 'markdown', linkOnly),
        copy('fzwHTML复制为HTML', 'html', linkOnly),
        copy('fzkzwHTML复制快照为HTML', 'snapshot-html', !snapshot),
      ],
    },
    {
      key: 'export',
      label: t('dc导出'),
      icon: icon('export'),
      subMenus: [
        exportItem('dcwTXT导出为TXT', 'txt', linkOnly),
        exportItem('dcwMarkdown导出为Markdown', 'markdown', linkOnly),
        exportItem('dcwHTML导出为HTML', 'html', linkOnly),
        exportItem('dcwPDF导出为PDF', 'pdf', linkOnly),
        exportItem('dckzwHTML导出快照为HTML', 'snapshot-html', !snapshot),
      ],
    },
    {
      key: 'starred',
      label: t('xb星标'),
      icon: icon(card.starTarget ? 'star-filled' : 'star'),
      active: card.starTarget,
      onAction: c.toggleStar,
    },
    {
      key: 'move',
      label: t('yd移动'),
      icon: icon('folder'),
      hide: card.archiving,
      disabled: !c.edit,
      onAction: () => c.edit?.('folder'),
    },
    {
      key: 'edit',
      label: t('bjxx编辑信息'),
      icon: icon('edit'),
      disabled: !c.edit,
      onAction: () => c.edit?.(),
    },
    {
      key: 'style',
      label: t('ys样式'),
      icon: icon('style'),
      disabled: linkOnly,
      onAction: c.openStyle,
    },
    {
      key: 'rule',
      label: t(
        card.type === BookmarkType.Website && card.content ? 'tzjx停止解析' : 'gljxgz管理解析规则',
      ),
      icon: icon('rule'),
      disabled: !card.targetURL && card.type !== BookmarkType.Website,
      onAction: c.parsingRule,
    },
    card.archiving
      ? {
          key: 'archive',
          label: t('hfd恢复到'),
          icon: icon('archive'),
          disabled: !c.edit,
          onAction: () => c.edit?.('folder'),
        }
      : { key: 'archive', label: t('gd归档'), icon: icon('archive'), onAction: c.archive },
    { key: 'delete', label: t('sc删除'), icon: icon('delete'), onAction: c.remove },
    {
      key: 'customMenu',
      label: t('zdy自定义'),
      icon: icon('settings'),
      onAction: () => c.openManager('default'),
    },
    {
      key: 'assistant',
      label: t('reader/assistant$wAI问AI'),
      icon: icon('assistant'),
      hide: !c.assistantMenu,
      subMenus: c.assistantMenu,
    },
    { key: 'more', label: t('gd更多'), icon: icon('more') },
  ];
}
