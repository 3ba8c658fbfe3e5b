import { Dropdown } from 'antd';
import { useRef, useState, type DragEvent } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import type { FolderNode } from '../../model/conversions';
import {
  folderMove,
  isTemporaryFolder,
  visibleFolders,
  type FolderDrop,
} from '../../model/folderTree';
import { isSectionOpen, setSectionOpen } from '../../model/keys';
import { useLibraryFolders } from '../../model/libraryData';
import { Folder } from '../../model/libraryStores';
import { Dragger } from '../../model/viewStores';
import { toMenuItems, type MenuItem } from '../../presentation/components/actionMenu';
import { IconButton } from '../../presentation/components/IconButton';
import {
  dropZoneAt,
  focusTreeRow,
  TreeRow,
  treeKey,
  type DropZone,
} from '../../presentation/components/TreeRow';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { Icon } from '../../shell/icons/Icon';
import { DropTarget } from '../cardList/DropTarget';
import { FolderDialogs, folderDialogs } from './FolderDialogs';
import { FolderIcon } from './FolderIcon';
import {
  clearNestFolderTemp,
  createNestFolderTemp,
  folderMaxLength,
  openAllInFolder,
  renameFolder,
  sortFolderList,
} from './folderActions';
import { InlineName } from './InlineName';
import { SectionHeader } from '../sidebar/SectionHeader';
import { useDragState } from '../useDragState';
import './folders.css';

interface DragState {
  id: string;
  /** The folder was expanded and is folded while it is dragged. */
  wasExpanded: boolean;
}

/** Rows while a folder is dragged: its own subfolders are hidden, so they cannot be targets. */
const rowsWhileDragging = (folders: FolderNode[], expanded: string[], draggedId: string) =>
  visibleFolders(
    folders,
    expanded.filter((id) => id !== draggedId),
  );

/**
 * The "Folders" section of the library sidebar: the folder tree with creation, inline rename,
 * the folder menu, dragging to reorder and nest, and every row a drop target for cards.
 */
export function FolderSection() {
  const { t } = useTranslation('collection');
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const currentId = pathname === '/folder' ? new URLSearchParams(search).get('id') : null;
  const folders = useLibraryFolders().folderList;
  const expanded = Folder((state) => state.folderTreeExpandedKeys);
  const [open, setOpen] = useState(() => isSectionOpen('vantu_collapse_folder'));
  const [renaming, setRenaming] = useState<string | null>(null);
  const [focused, setFocused] = useState<string | null>(null);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  const [drag, setDrag, dragRef] = useDragState<DragState>();
  const [hover, setHover] = useState<{ id: string; zone: DropZone } | null>(null);
  const [moving, setMoving] = useState(false);
  const treeRef = useRef<HTMLDivElement>(null);

  const rows = drag
    ? rowsWhileDragging(folders, expanded, drag.id)
    : visibleFolders(folders, expanded);
  const focusKey = focused && rows.some((r) => r.groupId === focused) ? focused : rows[0]?.groupId;

  const openSection = (next: boolean) => {
    setOpen(next);
    setSectionOpen('vantu_collapse_folder', next);
  };

  const startCreate = (parentId: string | null) => {
    openSection(true);
    const id = createNestFolderTemp(parentId);
    setRenaming(id);
  };

  const openFolder = (id: string) => {
    setRenaming(null);
    if (!isTemporaryFolder(id)) navigate(`/folder?id=${encodeURIComponent(id)}`);
  };

  const toggle = (id: string) => Folder.getState().toggleExpanded(id);

  const menuItems = (folder: FolderNode): MenuItem[] => [
    {
      label: t('xjzwjj新建子文件夹'),
      icon: <Icon name="icon_plus" />,
      onAction: () => startCreate(folder.groupId),
    },
    {
      label: t('zmm重命名'),
      icon: <Icon name="icon_menu_edit" />,
      onAction: () => setRenaming(folder.groupId),
    },
    {
      label: t('ghtb更换图标'),
      icon: <Icon name="icon_folder" />,
      onAction: () => folderDialogs.setState({ icon: folder.groupId }),
    },
    {
      label: t('zxbqydkqb在新标签页打开全部'),
      icon: <Icon name="icon_open_link" />,
      appendDivider: true,
      onAction: () => void openAllInFolder(folder.groupId),
    },
    {
      label: t('gd归档'),
      icon: <Icon name="icon_archive" />,
      onAction: () => folderDialogs.setState({ archive: folder }),
    },
    {
      label: t('sc删除'),
      icon: <Icon name="icon_menu_delete" />,
      onAction: () => folderDialogs.setState({ remove: folder }),
    },
  ];

  const drop = async (target: FolderNode, zone: DropZone) => {
    const drag = dragRef.current;
    if (!drag) return;
    const rows = rowsWhileDragging(folders, expanded, drag.id);
    const others = rows.filter((row) => row.groupId !== drag.id);
    const at = others.findIndex((row) => row.groupId === target.groupId);
    const where: FolderDrop =
      zone === 'onto'
        ? { kind: 'onto', targetId: target.groupId }
        : { kind: 'between', destination: zone === 'before' ? at : at + 1 };
    const move = folderMove(folders, rows, drag.id, where);
    if (move === 'refused') {
      showToast('error', t('wjjczsb文件夹操作失败'), { duration: 1 });
      return;
    }
    if (!move) return;
    setMoving(true);
    await sortFolderList(move);
    setMoving(false);
  };

  const endDrag = () => {
    const drag = dragRef.current;
    if (drag?.wasExpanded && !Folder.getState().folderTreeExpandedKeys.includes(drag.id)) {
      toggle(drag.id);
    }
    setDrag(null);
    setHover(null);
    Dragger.getState().setType(null);
  };

  /** Keyboard moves: Alt+Up/Down reorder among the rows, Alt+Right nests, Alt+Left un-nests. */
  const keyMove = (folder: FolderNode, key: string) => {
    const visible = visibleFolders(folders, expanded);
    const index = visible.findIndex((row) => row.groupId === folder.groupId);
    const siblings = visible.filter((row) => row.parentGroupId === folder.parentGroupId);
    const at = siblings.findIndex((row) => row.groupId === folder.groupId);
    const collapsed = visible.filter((row) => !row.parentNodes.includes(folder.groupId));
    const others = collapsed.filter((row) => row.groupId !== folder.groupId);
    let where: FolderDrop | undefined;
    if (key === 'ArrowRight' && at > 0)
      where = { kind: 'onto', targetId: siblings[at - 1].groupId };
    if (key === 'ArrowUp' && at > 0) {
      where = { kind: 'between', destination: others.indexOf(siblings[at - 1]) };
    }
    if (key === 'ArrowDown' && at >= 0 && at < siblings.length - 1) {
      const next = siblings[at + 1];
      const afterNext = others.findIndex(
        (row, i) => i > others.indexOf(next) && !row.parentNodes.includes(next.groupId),
      );
      where = { kind: 'between', destination: afterNext < 0 ? others.length : afterNext };
    }
    if (key === 'ArrowLeft' && folder.parentGroupId) {
      const parent = others.findIndex((row) => row.groupId === folder.parentGroupId);
      const end = others.findIndex(
        (row, i) => i > parent && !row.parentNodes.includes(folder.parentGroupId ?? ''),
      );
      where = { kind: 'between', destination: end < 0 ? others.length : end };
    }
    if (!where || index < 0) return;
    const move = folderMove(folders, collapsed, folder.groupId, where);
    if (move && move !== 'refused')
      void sortFolderList(move).then(() => focusTreeRow(treeRef.current, folder.groupId));
  };

  const rowFor = (folder: FolderNode) => {
    const hasChildren = folder.childNodes.length > 0;
    const isOpen = hasChildren
      ? expanded.includes(folder.groupId) && drag?.id !== folder.groupId
      : undefined;
    const editing = renaming === folder.groupId;
    const temporary = isTemporaryFolder(folder.groupId);
    return (
      <Dropdown
        key={folder.groupId}
        trigger={['contextMenu']}
        open={menuFor === folder.groupId}
        onOpenChange={(next) => setMenuFor(next && !temporary ? folder.groupId : null)}
        menu={{ items: toMenuItems(menuItems(folder)), onClick: () => setMenuFor(null) }}
      >
        <div>
          <DropTarget target="folder" id={folder.groupId} droppable={!temporary}>
            <TreeRow
              id={folder.groupId}
              depth={folder.parentNodes.length}
              expanded={isOpen}
              selected={currentId === folder.groupId}
              focused={focusKey === folder.groupId}
              highlighted={menuFor === folder.groupId}
              dropZone={hover?.id === folder.groupId ? hover.zone : null}
              icon={<FolderIcon icon={folder} preview={folder.vantuTempIcon} />}
              label={
                editing ? (
                  <InlineName
                    initial={folder.groupName}
                    maxLength={folderMaxLength}
                    label={t('zmm重命名')}
                    onCommit={async (text) => {
                      const done = await renameFolder(folder.groupId, text);
                      if (done) {
                        setRenaming(null);
                        if (!temporary) focusTreeRow(treeRef.current, folder.groupId);
                      }
                      return done;
                    }}
                    onCancel={() => {
                      setRenaming(null);
                      clearNestFolderTemp();
                    }}
                  />
                ) : (
                  folder.groupName
                )
              }
              count={folder.size}
              actions={
                !temporary && (
                  <IconButton
                    className="tree-row__more"
                    label={t('gd更多')}
                    icon={<span aria-hidden="true">…</span>}
                    tabIndex={-1}
                    onClick={(event) => {
                      event.stopPropagation();
                      setMenuFor(folder.groupId);
                    }}
                  />
                )
              }
              onToggle={() => toggle(folder.groupId)}
              onOpen={() => !editing && openFolder(folder.groupId)}
              onKeyDown={(event) => {
                if (editing || event.target !== event.currentTarget) return;
                if (event.altKey && event.key.startsWith('Arrow')) {
                  event.preventDefault();
                  keyMove(folder, event.key);
                  return;
                }
                if (event.key === 'ContextMenu' || (event.shiftKey && event.key === 'F10')) {
                  event.preventDefault();
                  setMenuFor(folder.groupId);
                  return;
                }
                const next = treeKey(
                  event,
                  rows.map((row) => row.groupId),
                  folder.groupId,
                  (id) => {
                    const row = rows.find((r) => r.groupId === id);
                    return row && row.childNodes.length > 0 ? expanded.includes(id) : undefined;
                  },
                  {
                    open: openFolder,
                    toggle: (id) => toggle(id),
                    rename: (id) => setRenaming(id),
                    remove: (id) => {
                      const target = rows.find((row) => row.groupId === id);
                      if (target) folderDialogs.setState({ remove: target });
                    },
                  },
                );
                if (next === undefined) return;
                event.preventDefault();
                setFocused(next);
                focusTreeRow(treeRef.current, next);
              }}
              drag={{
                draggable: !editing && !temporary && !moving,
                onDragStart: (event: DragEvent<HTMLDivElement>) => {
                  event.stopPropagation();
                  event.dataTransfer.setData('text/plain', folder.groupName);
                  event.dataTransfer.effectAllowed = 'move';
                  clearNestFolderTemp();
                  setRenaming(null);
                  Dragger.getState().setType('folder');
                  setDrag({ id: folder.groupId, wasExpanded: isOpen === true });
                },
                onDragEnd: endDrag,
                onDragOver: (event: DragEvent<HTMLDivElement>) => {
                  if (!dragRef.current) return;
                  event.preventDefault();
                  const zone = dropZoneAt(event);
                  if (hover?.id !== folder.groupId || hover.zone !== zone) {
                    setHover({ id: folder.groupId, zone });
                  }
                },
                onDragLeave: () => {
                  if (hover?.id === folder.groupId) setHover(null);
                },
                onDrop: (event: DragEvent<HTMLDivElement>) => {
                  if (!dragRef.current) return;
                  event.preventDefault();
                  event.stopPropagation();
                  const zone = dropZoneAt(event);
                  void drop(folder, zone).finally(endDrag);
                },
              }}
            />
          </DropTarget>
        </div>
      </Dropdown>
    );
  };

  return (
    <section className="folder-section" aria-labelledby="folder-section-title">
      <SectionHeader
        titleId="folder-section-title"
        title={t('wjj文件夹')}
        open={open}
        onToggle={() => openSection(!open)}
        busy={moving}
        add={{ label: t('xjwjj新建文件夹'), onClick: () => startCreate(null) }}
      />
      {open && (
        <div
          ref={treeRef}
          role="tree"
          aria-labelledby="folder-section-title"
          className="folder-tree"
          onFocus={(event) => {
            const key = (event.target as HTMLElement).dataset.treeKey;
            if (key) setFocused(key);
          }}
        >
          {rows.map(rowFor)}
        </div>
      )}
      <FolderDialogs />
    </section>
  );
}
