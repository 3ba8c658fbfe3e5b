import { Checkbox, Tooltip } from 'antd';
import { useState, type DragEvent, type KeyboardEvent, type MouseEvent } from 'react';
import { getFileUrl } from '../../client';
import {
  hasContent,
  isCardLayout,
  isCompactLayout,
  isLinkOnly,
  isTitleLayout,
  sourceLabel,
  type RowPosition,
} from '../../model/cardRules';
import { cardTags } from '../../model/conversions';
import { BookmarkType } from '../../model/enums';
import type { CardLayout } from '../../model/options';
import type { Card } from '../../model/wire';
import { formatCardTime } from '../../presentation/dates';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { TagChips } from './TagChips';

const TYPE_ICON: Record<number, string> = {
  [BookmarkType.Clip]: 'icon_type_clip',
  [BookmarkType.Note]: 'icon_type_note',
  [BookmarkType.Image]: 'icon_type_image',
  [BookmarkType.Audio]: 'icon_type_audio',
  [BookmarkType.Video]: 'icon_type_video',
  [BookmarkType.File]: 'icon_type_file',
};

/** The card's type glyph; a link-only card swaps it for an open-link glyph on hover. */
export function TypeIcon({ card, size = 16 }: { card: Card; size?: number }) {
  const name = TYPE_ICON[card.type] ?? (hasContent(card) ? 'icon_type_article' : 'icon_type_link');
  return (
    <span className="type-icon">
      <Icon name={name} size={size} className="type-icon__glyph" />
      {isLinkOnly(card) && <Icon name="icon_open_link" size={size} className="type-icon__hover" />}
    </span>
  );
}

function Cover({ card, onFail }: { card: Card; onFail: () => void }) {
  return (
    <img
      className="bookmark-card__cover"
      src={getFileUrl({ key: card.cover, type: 'bookmarkCover' })}
      alt=""
      loading="lazy"
      draggable={false}
      onError={onFail}
    />
  );
}

function MarkBadge({ count }: { count: number }) {
  const { t } = useTranslation('card');
  if (!(count > 0)) return null;
  return (
    <span className="mark-badge" aria-label={`${t('hx划线')} ${count}`}>
      <Icon name="icon_mark" size={12} />
      {count}
    </span>
  );
}

function Source({ card }: { card: Card }) {
  const { t } = useTranslation('card');
  const label = sourceLabel(card);
  return <span className="card-meta__source">{label.key ? t(label.key) : label.text}</span>;
}

function FolderName({ card, folderName }: { card: Card; folderName?: string }) {
  const { t } = useTranslation('card');
  const own = typeof card.groupName === 'string' ? card.groupName : '';
  const name = own || folderName;
  return (
    <span className="card-meta__folder">
      <Icon name="icon_folder" size={12} />
      <span className="card-meta__folder-name">{name || t('wfl未分类')}</span>
    </span>
  );
}

const Dot = () => <span className="card-meta__dot">·</span>;

/** The footer of the card layouts: where the card is from, where it lives, when it came. */
function CardFooter({ card, folderName }: { card: Card; folderName?: string }) {
  const { t } = useTranslation('card');
  return (
    <div className="bookmark-card__footer">
      <TypeIcon card={card} />
      <span className="card-meta">
        <Source card={card} />
        <Dot />
        <FolderName card={card} folderName={folderName} />
        <Dot />
        <span>{formatCardTime(card.createTime)}</span>
        {card.finished === false && (
          <>
            <Dot />
            <span className="card-meta__processing">{t('clz处理中')}</span>
          </>
        )}
      </span>
      <MarkBadge count={card.markCount} />
    </div>
  );
}

export interface BookmarkCardProps {
  dataSource: Card;
  layout: CardLayout;
  /** Name of the card's folder when the card does not carry it; none for Uncategorized. */
  folderName?: string;
  position?: RowPosition;
  draggable?: boolean;
  selected?: boolean;
  batchMode?: boolean;
  onEditTag?: () => void;
  /** A click (with its modifier keys) or Enter. */
  onOpen: (event: MouseEvent<Element> | KeyboardEvent<Element>) => void;
  onMenu: (event: MouseEvent) => void;
  onToggleSelect: () => void;
  onDragStart?: (event: DragEvent<HTMLElement>) => void;
  onDragEnd?: (event: DragEvent<HTMLElement>) => void;
}

/** One card of the list, drawn for its layout. */
export function BookmarkCard(props: BookmarkCardProps) {
  const { dataSource: card, layout, position, draggable = true, selected, batchMode } = props;
  const { t } = useTranslation('card');
  const [coverFailed, setCoverFailed] = useState(false);
  const tags = cardTags(card);
  const compact = isCompactLayout(layout);
  const titleOnly = isTitleLayout(layout);
  const cardLike = isCardLayout(layout);
  const showCover = Boolean(card.cover) && !coverFailed && !compact;
  const classes = [
    'bookmark-card',
    `bookmark-card--${layout}`,
    position ? `is-${position}` : '',
    selected ? 'is-selected' : '',
    batchMode ? 'is-batch' : '',
    card.archiving ? 'is-archived' : '',
  ]
    .filter(Boolean)
    .join(' ');

  const checkbox = (
    <span className="bookmark-card__check" onClick={(event) => event.stopPropagation()}>
      <Checkbox checked={selected} onChange={props.onToggleSelect} aria-label={t('xz选择')} />
    </span>
  );
  const star = card.starTarget && (
    <span className="bookmark-card__star" aria-label={t('xb星标')} role="img">
      <Icon name="icon_star_filled" size={14} />
    </span>
  );
  // A memo has no title of its own; its text stands in for one.
  const heading =
    card.title || card.targetURL || (card.type === BookmarkType.Note ? card.content : '');
  const title = (
    <Tooltip title={heading} mouseEnterDelay={0.6} placement="topLeft">
      <h3
        className={`bookmark-card__title ${cardLike && compact && tags.length > 0 ? 'is-one-line' : ''}`}
      >
        {heading}
      </h3>
    </Tooltip>
  );
  const description = card.description && (
    <Tooltip title={card.description} mouseEnterDelay={0.6} placement="topLeft">
      <p className="bookmark-card__description">{card.description}</p>
    </Tooltip>
  );

  return (
    <article
      className={classes}
      draggable={draggable}
      aria-label={heading}
      tabIndex={0}
      onClick={props.onOpen}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && event.target === event.currentTarget) props.onOpen(event);
      }}
      onContextMenu={props.onMenu}
      onDragStart={props.onDragStart}
      onDragEnd={props.onDragEnd}
      data-card-id={card.userSearchEngineID}
    >
      {cardLike ? (
        <>
          <div className="bookmark-card__body">
            <div className="bookmark-card__text">
              {title}
              {!compact && description}
              {(!compact || tags.length > 0) && (
                <TagChips tags={tags} onEditTag={props.onEditTag} />
              )}
            </div>
            {showCover && <Cover card={card} onFail={() => setCoverFailed(true)} />}
          </div>
          <CardFooter card={card} folderName={props.folderName} />
        </>
      ) : (
        <>
          <div className="list-row__icon">
            <TypeIcon card={card} />
            {!compact && <MarkBadge count={card.markCount} />}
          </div>
          <div className="list-row__main">
            <div className="list-row__text">
              {title}
              {!titleOnly && description}
              {!compact && (
                <>
                  <div className="card-meta">
                    <Source card={card} />
                    <Dot />
                    <FolderName card={card} folderName={props.folderName} />
                    {card.finished === false && (
                      <>
                        <Dot />
                        <span className="card-meta__processing">{t('clz处理中')}</span>
                      </>
                    )}
                  </div>
                  <TagChips tags={tags} onEditTag={props.onEditTag} />
                </>
              )}
            </div>
            {showCover && !compact && <Cover card={card} onFail={() => setCoverFailed(true)} />}
            {compact && <MarkBadge count={card.markCount} />}
          </div>
          <div className="list-row__times">
            <span>{formatCardTime(card.updateTime)}</span>
            <span>{formatCardTime(card.createTime)}</span>
          </div>
        </>
      )}
      {star}
      {checkbox}
    </article>
  );
}
