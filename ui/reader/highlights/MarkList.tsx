import { Dropdown, Input } from 'antd';
import { useRef, useState, type PointerEvent, type ReactNode } from 'react';
import { getFileUrl } from '../../client';
import { MarkType } from '../../model/enums';
import type { Mark } from '../../model/wire';
import { toMenuItems, type MenuItem } from '../../presentation/components/actionMenu';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { colorOf } from './markRules';
import './highlights.css';
import { takeUnsavedNote } from '../../model/persisted';

const isMac = () => /Mac/.test(navigator.platform);

/** The image of an image mark: its own address, else its stored file. */
export function markImageUrl(mark: Mark): string {
  const preferred = mark.vantuImageUrl;
  if (typeof preferred === 'string' && preferred) return preferred;
  return mark.url?.startsWith('http') ? mark.url : getFileUrl({ key: mark.url ?? '' });
}

/**
 * One mark as a card, shared by the reader's panel, the highlights page and the search: its text
 * or image over a bar of its colour, and its note, edited in place unless read-only.
 */
export function MarkList({
  dataSource,
  readonly = false,
  autoFocus = false,
  menuItems,
  headerExtra,
  onDragHeader,
  onUpdateMark,
  onDeleteMark,
}: {
  dataSource: Mark;
  readonly?: boolean;
  autoFocus?: boolean;
  menuItems?: MenuItem[];
  /** Controls placed before Delete (the reader's colour button). */
  headerExtra?: ReactNode;
  /** A floating card moves by its header. */
  onDragHeader?: (event: PointerEvent<HTMLElement>) => void;
  /** Called with a changed note when the text area is left. */
  onUpdateMark?: (markID: string, noteText: string) => void;
  onDeleteMark?: (markID: string, hasNote: boolean) => void;
}) {
  const { t } = useTranslation(['highlights/all', 'card']);
  const stored = dataSource.noteText ?? '';
  // A floating card opened from the note form carries on with the note typed there.
  const [draft] = useState(() => (onDragHeader ? takeUnsavedNote(dataSource.markID) : undefined));
  const [note, setNote] = useState(draft ?? stored);
  const [editing, setEditing] = useState(autoFocus || draft !== undefined);
  // Esc leaves without saving: the blur that follows it must not save the typed text.
  const dropping = useRef(false);
  const save = () => {
    setEditing(false);
    if (dropping.current) {
      dropping.current = false;
      return;
    }
    if (note !== stored) onUpdateMark?.(dataSource.markID, note);
  };
  return (
    <article
      className="mark-card"
      aria-label={dataSource.text || t('tp图片')}
      style={{ ['--mark-color' as string]: colorOf(dataSource.colorType) }}
    >
      {!readonly && (
        <header
          className={`mark-card__header ${onDragHeader ? 'is-handle' : ''}`}
          onPointerDown={onDragHeader}
        >
          {headerExtra}
          <span className="mark-card__spacer" />
          <IconButton
            label={t('sc删除')}
            icon={<Icon name="icon_menu_delete" />}
            onClick={() => onDeleteMark?.(dataSource.markID, stored !== '')}
          />
          {menuItems && (
            <Dropdown trigger={['click']} menu={{ items: toMenuItems(menuItems) }}>
              <IconButton label={t('collection$gd更多')} icon={<span aria-hidden="true">…</span>} />
            </Dropdown>
          )}
        </header>
      )}
      <div className="mark-card__body">
        {dataSource.type === MarkType.Image ? (
          <img
            className="mark-card__image"
            src={markImageUrl(dataSource)}
            alt=""
            style={dataSource.ratio ? { aspectRatio: String(dataSource.ratio) } : undefined}
          />
        ) : (
          <blockquote className="mark-card__text">{dataSource.text}</blockquote>
        )}
      </div>
      {readonly ? (
        stored && <p className="mark-card__note">{stored}</p>
      ) : (
        <Input.TextArea
          className="mark-card__note-input"
          aria-label={t('bjbz编辑笔记')}
          placeholder={t('tjbj添加笔记')}
          autoSize={{ minRows: 1, maxRows: 10 }}
          autoFocus={editing}
          value={note}
          onFocus={() => setEditing(true)}
          onChange={(event) => setNote(event.target.value)}
          onBlur={save}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && (isMac() ? event.metaKey : event.ctrlKey)) {
              event.preventDefault();
              event.currentTarget.blur();
            }
            if (event.key === 'Escape') {
              event.stopPropagation();
              setNote(stored);
              dropping.current = true;
              event.currentTarget.blur();
            }
          }}
        />
      )}
    </article>
  );
}
