import { hasSnapshot } from '../../model/conversions';
import {
  canShareReading,
  hasContent,
  hasCopyableContent,
  isLinkOnly,
  isParsedArticle,
} from '../../model/cardRules';
import { BookmarkType } from '../../model/enums';
import { handDomainToSettings } from '../../model/keys';
import type { ListRoute } from '../../model/cardPatch';
import type { Card } from '../../model/wire';
import type { MenuItem } from '../../presentation/components/actionMenu';
import { Icon } from '../../shell/icons/Icon';
import type { CardDialogEntries, CopyForm, ExportForm } from '../cardDialogs';
import {
  archiveCard,
  askToDelete,
  openLink,
  openOutside,
  readerTabAddress,
  toggleStar,
} from './cardActions';

/** What the card menu needs from the list it was opened on. */
export interface CardMenuContext {
  route: ListRoute;
  dialogs: CardDialogEntries;
  t: (key: string) => string;
  /** Opens an interface address over the list. */
  openOver: (to: string) => void;
  navigate: (to: string) => void;
  toggleSelect: (card: Card) => void;
}

const icon = (name: string) => <Icon name={name} size={16} />;

/** The items of a card's context menu, in order, with their enable rules. */
export function cardMenuItems(card: Card, context: CardMenuContext): MenuItem[] {
  const { t, dialogs, route } = context;
  const linkOnly = isLinkOnly(card);
  const snapshot = hasSnapshot(card);
  const copy = (label: string, form: CopyForm, disabled = false): MenuItem => ({
    label: t(label),
    disabled: disabled || !dialogs.copyCard,
    onAction: () => dialogs.copyCard?.([card], form),
  });
  const exportAs = (label: string, form: ExportForm, disabled = false): MenuItem => ({
    label: t(label),
    disabled: disabled || !dialogs.exportCard,
    onAction: () => dialogs.exportCard?.([card], form),
  });
  const parsingRule = () => {
    handDomainToSettings({
      type: isParsedArticle(card) ? 'black' : 'white',
      url: encodeURIComponent(card.targetURL),
    });
    context.navigate('/settings/domain-list');
  };
  return [
    {
      label: t('dklj打开链接'),
      icon: icon('icon_open_link'),
      disabled: !card.targetURL,
      onAction: () => void openLink(card),
    },
    {
      label: t('zxbqydk在新标签页打开'),
      icon: icon('icon_type_article'),
      disabled: !hasContent(card),
      appendDivider: true,
      onAction: () => openOutside(readerTabAddress(card)),
    },
    {
      label: t('fzlj复制链接'),
      icon: icon('icon_menu_copy'),
      subMenus: [
        copy('fzwz复制网址', 'url', !card.targetURL),
        copy('fzMarkdownlj复制Markdown链接', 'markdown-link', !card.targetURL),
        copy('fzVantulj复制Vantu链接', 'vantu-link'),
        copy('fzVantuMarkdownlj复制VantuMarkdown链接', 'vantu-markdown-link'),
      ],
    },
    {
      label: t('fz复制'),
      icon: icon('icon_menu_copy'),
      disabled: !hasCopyableContent(card),
      subMenus: [
        copy('fzwcwb复制为纯文本', 'text', linkOnly),
        copy('fzwMarkdown复制为Markdown', 'markdown', linkOnly),
        { ...copy('fzwHTML复制为HTML', 'html', linkOnly), appendDivider: true },
        copy('fzkzwHTML复制快照为HTML', 'snapshot-html', !snapshot),
      ],
    },
    {
      label: t('dc导出'),
      icon: icon('icon_menu_export'),
      disabled: !hasCopyableContent(card),
      subMenus: [
        exportAs('dcwTXT导出为TXT', 'txt', linkOnly),
        exportAs('dcwMarkdown导出为Markdown', 'markdown', linkOnly),
        exportAs('dcwHTML导出为HTML', 'html', linkOnly),
        { ...exportAs('dcwPDF导出为PDF', 'pdf', linkOnly), appendDivider: true },
        exportAs('dckzwHTML导出快照为HTML', 'snapshot-html', !snapshot),
      ],
    },
    {
      label: t('fxyd分享阅读'),
      icon: icon('icon_menu_share'),
      disabled: !canShareReading(card) || !dialogs.shareReading,
      appendDivider: true,
      onAction: () => dialogs.shareReading?.(card),
    },
    {
      label: t('xz选择'),
      icon: icon('icon_menu_select'),
      onAction: () => context.toggleSelect(card),
    },
    {
      label: t('xb星标'),
      icon: icon(card.starTarget ? 'icon_star_filled' : 'icon_star'),
      onAction: () => void toggleStar(card, route),
    },
    {
      label: t('yd移动'),
      icon: icon('icon_folder'),
      hide: card.archiving,
      disabled: !dialogs.moveCard,
      onAction: () => dialogs.moveCard?.(card),
    },
    {
      label: t('bq标签'),
      icon: icon('icon_nav_tag'),
      disabled: !dialogs.editTags,
      onAction: () => dialogs.editTags?.(card),
    },
    {
      label: t('bjxx编辑信息'),
      icon: icon('icon_menu_edit'),
      disabled: !dialogs.editCard,
      appendDivider: true,
      onAction: () => dialogs.editCard?.(card),
    },
    {
      label: t('ckkz查看快照'),
      icon: icon('icon_menu_snapshot'),
      disabled: !snapshot,
      onAction: () =>
        context.openOver(`/card?id=${encodeURIComponent(card.userSearchEngineID)}&tab=html`),
    },
    {
      label: t(isParsedArticle(card) ? 'tzjx停止解析' : 'gljxgz管理解析规则'),
      icon: icon('icon_menu_parse'),
      disabled: !card.targetURL && card.type !== BookmarkType.Website,
      appendDivider: true,
      onAction: parsingRule,
    },
    card.archiving
      ? {
          label: t('hfd恢复到'),
          icon: icon('icon_menu_restore'),
          disabled: !dialogs.moveCard,
          onAction: () => dialogs.moveCard?.(card),
        }
      : {
          label: t('gd归档'),
          icon: icon('icon_archive'),
          onAction: () => void archiveCard(card, route),
        },
    {
      label: t('sc删除'),
      icon: icon('icon_menu_delete'),
      onAction: () => askToDelete(card, route),
    },
  ];
}
