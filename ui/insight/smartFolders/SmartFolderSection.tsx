import { Dropdown } from 'antd';
import { useRef, useState, type DragEvent } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { isSectionOpen, setSectionOpen } from '../../model/keys';
import { useSmartFolders } from '../../model/libraryData';
import type { IconRecord, SmartFolder as SmartFolderRecord } from '../../model/records';
import { toMenuItems, type MenuItem } from '../../presentation/components/actionMenu';
import { IconButton } from '../../presentation/components/IconButton';
import { focusTreeRow, TreeRow, treeKey } from '../../presentation/components/TreeRow';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { DropTarget } from '../../workspace/cardList/DropTarget';
import { FolderIcon } from '../../workspace/folders/FolderIcon';
import { folderMaxLength } from '../../workspace/folders/folderActions';
import { IconPicker } from '../../workspace/folders/IconPicker';
import { InlineName } from '../../workspace/folders/InlineName';
import { DeleteSmartFolderDialog } from './DeleteSmartFolderDialog';
import { isFullTextFolder } from './smartFolderForm';
import {
  renameSmartFolderTo,
  sortSmartFolderList,
  storeSmartFolderIcon,
} from './smartFolderActions';
import { openCreate, openEdit } from './smartFolderDialog';
import { SmartFolderDialog } from './SmartFolderDialog';
import './smartFolders.css';
import { SectionHeader } from '../../workspace/sidebar/SectionHeader';

/** The list with `id` moved to just before or after `targetId`. */
export function reordered(
  list: readonly SmartFolderRecord[],
  id: string,
  targetId: string,
  after: boolean,
): SmartFolderRecord[] {
  const moving = list.find((folder) => folder.idStr === id);
  if (!moving || id === targetId) return [...list];
  const rest = list.filter((folder) => folder.idStr !== id);
  const at = rest.findIndex((folder) => folder.idStr === targetId) + (after ? 1 : 0);
  return [...rest.slice(0, at), moving, ...rest.slice(at)];
}

/** The icon picker beside a row; a click outside or Cancel drops the preview. */
function RowIconPicker({
  folder,
  onPreview,
  onClose,
}: {
  folder: SmartFolderRecord;
  onPreview: (icon: IconRecord | null) => void;
  onClose: (commit: boolean) => void;
}) {
  const [width, setWidth] = useState(60);
  const row = [...document.querySelectorAll<HTMLElement>('[data-tree-key]')].find(
    (element) => element.dataset.treeKey === `smart-${folder.idStr}`,
  );
  const box = row?.getBoundingClientRect();
  const top = Math.max(0, Math.min(box?.top ?? 80, window.innerHeight - 528));
  const left = (box?.right ?? 300) + 8;
  return (
    <>
      <div className="icon-picker-backdrop" onClick={() => onClose(false)} />
      <div className="icon-picker-popup" style={{ top, left, width }}>
        <IconPicker
          recommendKeywords={folder.name}
          resetable={(folder.coverType ?? -1) !== -1}
          onInit={() => setWidth(356)}
          onChange={(cancelled, icon) => {
            if (cancelled) onClose(false);
            else onPreview(icon ?? null);
          }}
          onOk={() => onClose(true)}
        />
      </div>
    </>
  );
}

/**
 * The "Smart Folders" section of the library sidebar: its rows in the stored order, creation and
 * editing through the dialog, the row menu, inline rename, icons, and reordering by dragging.
 */
export function SmartFolderSection() {
  const { t } = useTranslation(['insight', 'collection', 'card']);
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const list = useSmartFolders();
  const currentId = pathname === '/smartfolder' ? new URLSearchParams(search).get('id') : null;
  const [open, setOpen] = useState(() => isSectionOpen('vantu_collapse_smartfolder'));
  const [renaming, setRenaming] = useState<string | null>(null);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  const [focused, setFocused] = useState<string | null>(null);
  const [removing, setRemoving] = useState<SmartFolderRecord | null>(null);
  const [iconFor, setIconFor] = useState<string | null>(null);
  // undefined: no preview; null: the default glyph previewed.
  const [iconPreview, setIconPreview] = useState<IconRecord | null | undefined>(undefined);
  const [storingIcon, setStoringIcon] = useState(false);
  const [dragging, setDragging] = useState<string | null>(null);
  const [hover, setHover] = useState<{ id: string; after: boolean } | null>(null);
  const treeRef = useRef<HTMLDivElement>(null);

  const openSection = (next: boolean) => {
    setOpen(next);
    setSectionOpen('vantu_collapse_smartfolder', next);
  };
  const openFolder = (id: string) => {
    setRenaming(null);
    navigate(`/smartfolder?id=${encodeURIComponent(id)}`);
  };
  const endIcon = async (commit: boolean) => {
    const id = iconFor;
    const icon = iconPreview;
    setIconFor(null);
    setIconPreview(undefined);
    if (!commit || !id) return;
    setStoringIcon(true);
    await storeSmartFolderIcon(id, icon ?? null);
    setStoringIcon(false);
  };

  const menuItems = (folder: SmartFolderRecord): MenuItem[] => [
    {
      label: t('bj编辑'),
      icon: <Icon name="icon_menu_edit" />,
      onAction: () => openEdit(folder),
    },
    {
      label: t('zmm重命名'),
      icon: <Icon name="icon_menu_edit" />,
      onAction: () => setRenaming(folder.idStr),
    },
    {
      label: t('ghtb更换图标'),
      icon: <Icon name="icon_smart_folder" />,
      onAction: () => setIconFor(folder.idStr),
    },
    {
      label: t('sc删除'),
      icon: <Icon name="icon_menu_delete" />,
      onAction: () => setRemoving(folder),
    },
  ];

  const ids = list.map((folder) => `smart-${folder.idStr}`);
  const focusKey = focused && ids.includes(focused) ? focused : ids[0];

  const rowFor = (folder: SmartFolderRecord) => {
    const key = `smart-${folder.idStr}`;
    const editing = renaming === folder.idStr;
    const preview = iconFor === folder.idStr ? iconPreview : undefined;
    return (
      <Dropdown
        key={folder.idStr}
        trigger={['contextMenu']}
        open={menuFor === folder.idStr}
        onOpenChange={(next) => setMenuFor(next ? folder.idStr : null)}
        menu={{ items: toMenuItems(menuItems(folder)), onClick: () => setMenuFor(null) }}
      >
        <div>
          <TreeRow
            id={key}
            depth={0}
            selected={currentId === folder.idStr}
            focused={focusKey === key}
            highlighted={menuFor === folder.idStr}
            dropZone={hover?.id === folder.idStr ? (hover.after ? 'after' : 'before') : null}
            icon={
              <FolderIcon
                icon={preview === null ? {} : folder}
                preview={preview ?? undefined}
                fallback="icon_smart_folder"
              />
            }
            label={
              editing ? (
                <InlineName
                  initial={folder.name}
                  maxLength={folderMaxLength}
                  label={t('zmm重命名')}
                  onCommit={async (text) => {
                    const done = await renameSmartFolderTo(folder.idStr, text);
                    setRenaming(null);
                    return done;
                  }}
                  onCancel={() => setRenaming(null)}
                />
              ) : (
                folder.name
              )
            }
            actions={
              <>
                {isFullTextFolder(folder) && (
                  <span className="smart-folder__full-text" title={t('qwss全文搜索')}>
                    <Icon name="icon_full_text" size={14} />
                  </span>
                )}
                <IconButton
                  className="tree-row__more"
                  label={t('gd更多')}
                  icon={<span aria-hidden="true">…</span>}
                  tabIndex={-1}
                  onClick={(event) => {
                    event.stopPropagation();
                    setMenuFor(folder.idStr);
                  }}
                />
              </>
            }
            onOpen={() => !editing && openFolder(folder.idStr)}
            onKeyDown={(event) => {
              if (editing || event.target !== event.currentTarget) return;
              if (event.key === 'ContextMenu' || (event.shiftKey && event.key === 'F10')) {
                event.preventDefault();
                setMenuFor(folder.idStr);
                return;
              }
              // Alt+Up/Down moves the row, as dragging does.
              if (event.altKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
                event.preventDefault();
                const at = list.indexOf(folder);
                const target = list[event.key === 'ArrowUp' ? at - 1 : at + 1];
                if (target) {
                  void sortSmartFolderList(
                    reordered(list, folder.idStr, target.idStr, event.key === 'ArrowDown'),
                  ).then(() => focusTreeRow(treeRef.current, key));
                }
                return;
              }
              const next = treeKey(event, ids, key, () => undefined, {
                open: () => openFolder(folder.idStr),
                rename: () => setRenaming(folder.idStr),
                remove: () => setRemoving(folder),
              });
              if (next === undefined) return;
              event.preventDefault();
              setFocused(next);
              focusTreeRow(treeRef.current, next);
            }}
            drag={{
              draggable: !editing,
              onDragStart: (event: DragEvent<HTMLDivElement>) => {
                event.stopPropagation();
                event.dataTransfer.setData('text/plain', folder.name);
                event.dataTransfer.effectAllowed = 'move';
                setRenaming(null);
                setDragging(folder.idStr);
              },
              onDragEnd: () => {
                setDragging(null);
                setHover(null);
              },
              onDragOver: (event: DragEvent<HTMLDivElement>) => {
                if (!dragging) return;
                event.preventDefault();
                const box = event.currentTarget.getBoundingClientRect();
                const after = event.clientY > box.top + box.height / 2;
                if (hover?.id !== folder.idStr || hover.after !== after) {
                  setHover({ id: folder.idStr, after });
                }
              },
              onDragLeave: () => {
                if (hover?.id === folder.idStr) setHover(null);
              },
              onDrop: (event: DragEvent<HTMLDivElement>) => {
                if (!dragging) return;
                event.preventDefault();
                event.stopPropagation();
                const after = hover?.id === folder.idStr ? hover.after : false;
                void sortSmartFolderList(reordered(list, dragging, folder.idStr, after));
                setDragging(null);
                setHover(null);
              },
            }}
          />
        </div>
      </Dropdown>
    );
  };

  const picking = list.find((folder) => folder.idStr === iconFor);
  return (
    <section className="smart-folder-section" aria-labelledby="smart-folder-section-title">
      <SectionHeader
        titleId="smart-folder-section-title"
        title={t('znwjj智能文件夹')}
        open={open}
        onToggle={() => openSection(!open)}
        busy={storingIcon}
        add={{ label: t('xjznwjj新建智能文件夹'), onClick: () => openCreate() }}
      />
      {/* Cards cannot be dropped on smart folders: their cards are chosen by the query. */}
      <DropTarget target="inbox" droppable={false}>
        {open && list.length > 0 && (
          <div
            ref={treeRef}
            role="tree"
            aria-labelledby="smart-folder-section-title"
            className="folder-tree"
            onFocus={(event) => {
              const key = (event.target as HTMLElement).dataset.treeKey;
              if (key) setFocused(key);
            }}
          >
            {list.map(rowFor)}
          </div>
        )}
      </DropTarget>
      {picking && (
        <RowIconPicker
          folder={picking}
          onPreview={setIconPreview}
          onClose={(c) => void endIcon(c)}
        />
      )}
      <DeleteSmartFolderDialog folder={removing} onClose={() => setRemoving(null)} />
      <SmartFolderDialog />
    </section>
  );
}
