import { useQuery } from '@tanstack/react-query';
import { Button, Dropdown, Segmented } from 'antd';
import { useEffect, useMemo, useRef, useState, type DragEvent, type ReactNode } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { tagsQuery } from '../../model/libraryQueries';
import { BookmarkList } from '../../model/listStores';
import {
  siblingHasName,
  tagAfterDelete,
  tagSortRequest,
  tagTree,
  TAG_MAX_LENGTH,
  toggleTagSelection,
  visibleTags,
  withDescendants,
  type TagDrop,
  type TagNode,
} from '../../model/tagTree';
import { Dragger } from '../../model/viewStores';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { IconButton } from '../../presentation/components/IconButton';
import { toMenuItems, type MenuItem } from '../../presentation/components/actionMenu';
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
import { InlineName } from '../folders/InlineName';
import { addTag, deleteTags, renameTag, sortTagTo, tagView } from './tagActions';
import { TagTargetDialog } from './TagTargetDialog';
import { useDragState } from '../useDragState';
import './tags.css';

const UNTAGGED = 'untagged';
/** The row of a tag being created. */
const NEW = 'new';

interface Editing {
  /** The tag renamed, or NEW. */
  id: string;
  parentId?: string;
}

/**
 * The tag sidebar: "No Tags" and the tag tree, with the sort switch, inline create and rename,
 * the context menu, batch mode, drag to reorder and nest, and every row a drop target for cards.
 */
export function TagSidebar() {
  const { t } = useTranslation('tag');
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const currentId = pathname === '/tag' ? new URLSearchParams(search).get('id') : null;
  const tags = useQuery(tagsQuery()).data?.tagList;
  const { tagSortType, expanded, tagBatchEnabled, selectedTags } = tagView();
  const nodes = useMemo(() => tagTree(tags ?? [], tagSortType), [tags, tagSortType]);
  const [editing, setEditing] = useState<Editing | null>(null);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<string[] | null>(null);
  const [target, setTarget] = useState<{ mode: 'merge' | 'move'; ids: string[] } | null>(null);
  const [dragged, setDragged, draggedRef] = useDragState<string>();
  const [hover, setHover] = useState<{ id: string; zone: DropZone } | null>(null);
  const [focused, setFocused] = useState<string>(UNTAGGED);
  const treeRef = useRef<HTMLDivElement>(null);

  const parentIds = () => nodes.filter((n) => n.childIds.length > 0).map((n) => n.tag.tagID);
  // Leaving the sidebar ends batch mode.
  useEffect(() => () => tagView.getState().setBatch(false), []);
  useEffect(() => {
    if (tags && expanded === null) tagView.getState().initExpanded(parentIds);
    // Only once the tags are known.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [tags, expanded]);

  const shown = visibleTags(nodes, expanded ?? []);
  const rows: (TagNode | Editing)[] = [...shown];
  if (editing?.id === NEW) {
    // A new subtag shows last under its parent; a new top-level tag last of all.
    const parentAt = shown.findIndex((node) => node.tag.tagID === editing.parentId);
    let at = rows.length;
    if (parentAt >= 0) {
      at = parentAt + 1;
      while (at < shown.length && shown[at].parentIds.includes(editing.parentId ?? '')) at += 1;
    }
    rows.splice(at, 0, editing);
  }
  const keys = [UNTAGGED, ...shown.map((node) => node.tag.tagID)];
  const focusKey = keys.includes(focused) ? focused : UNTAGGED;

  const startCreate = (parentId?: string) => {
    if (parentId && !(expanded ?? []).includes(parentId))
      tagView.getState().toggle(parentId, parentIds);
    setEditing({ id: NEW, parentId });
  };

  const commitName = async (text: string): Promise<boolean> => {
    if (!editing) return true;
    const name = text.trim();
    if (name.includes('/')) {
      showToast('error', t('bqmcbnbh标签名称不能包含'), { duration: 1 });
      return false;
    }
    const renamed = nodes.find((node) => node.tag.tagID === editing.id)?.tag;
    if (name === '' || name === renamed?.name) {
      setEditing(null);
      return true;
    }
    const parentId = renamed ? renamed.parentId : editing.parentId;
    if (siblingHasName(tags ?? [], parentId, name, renamed?.tagID)) {
      showToast('error', t('bqyjcz标签已经存在'), { duration: 1 });
      return false;
    }
    if (renamed) await renameTag(renamed.tagID, name);
    else await addTag(name, parentId || undefined);
    setEditing(null);
    return true;
  };

  const openTag = (id: string) => {
    if (tagBatchEnabled) {
      if (id !== UNTAGGED) {
        tagView.getState().setSelected(toggleTagSelection(nodes, selectedTags, id));
      }
      return;
    }
    setEditing(null);
    navigate(`/tag?id=${encodeURIComponent(id)}`);
  };

  const filterSelected = () => {
    const paths = nodes.filter((n) => selectedTags.includes(n.tag.tagID)).map((n) => n.path);
    tagView.getState().setBatch(false);
    BookmarkList.getState().setForceReload(true);
    navigate(`/tagfilter?navi=tag&q=${encodeURIComponent(paths.join('+'))}`);
  };

  const confirmDelete = async () => {
    if (!deleting) return true;
    const next = tagAfterDelete(nodes, deleting);
    const done = await deleteTags(deleting);
    if (!done) return false;
    tagView.getState().setBatch(false);
    navigate(`/tag?id=${encodeURIComponent(next)}`);
    return true;
  };

  const menuItems = (node: TagNode): MenuItem[] => {
    const id = node.tag.tagID;
    const many = tagBatchEnabled && selectedTags.length > 1;
    const ids = many ? selectedTags : [id];
    return [
      {
        label: t('xz选择'),
        hide: many,
        icon: <Icon name="icon_menu_select" />,
        onAction: () => tagView.getState().setBatch(true, withDescendants(nodes, id)),
      },
      {
        label: t('sx筛选'),
        hide: !many,
        icon: <Icon name="icon_filter" />,
        onAction: filterSelected,
      },
      {
        label: t('xjzbq新建子标签'),
        hide: many,
        icon: <Icon name="icon_plus" />,
        onAction: () => startCreate(id),
      },
      {
        label: t('zmm重命名'),
        hide: many,
        icon: <Icon name="icon_menu_edit" />,
        onAction: () => setEditing({ id }),
      },
      {
        label: t('hbd合并到'),
        icon: <Icon name="icon_nav_tag" />,
        onAction: () => setTarget({ mode: 'merge', ids }),
      },
      {
        label: t('ydd移动到'),
        icon: <Icon name="icon_folder" />,
        onAction: () => setTarget({ mode: 'move', ids }),
      },
      {
        label: t('sc删除'),
        icon: <Icon name="icon_menu_delete" />,
        onAction: () => setDeleting(many ? ids : withDescendants(nodes, id)),
      },
    ];
  };

  const dropOn = (drop: TagDrop) => {
    const source = draggedRef.current;
    if (!source) return;
    const request = tagSortRequest(nodes, tagSortType, source, drop);
    if (!request) return;
    const parent = request.targetParentId;
    void sortTagTo(request).then((done) => {
      // The tag that took the dragged one opens, so the result is in view.
      if (done && parent) tagView.getState().expand(parent);
    });
  };

  const dragHandlers = (id: string, droppable: boolean) => ({
    draggable: id !== UNTAGGED && !tagBatchEnabled && editing === null,
    onDragStart: (event: DragEvent<HTMLDivElement>) => {
      event.dataTransfer.setData('text/plain', id);
      event.dataTransfer.effectAllowed = 'move';
      Dragger.getState().setType('tag');
      setDragged(id);
    },
    onDragEnd: () => {
      Dragger.getState().setType(null);
      setDragged(null);
      setHover(null);
    },
    onDragOver: (event: DragEvent<HTMLDivElement>) => {
      if (!draggedRef.current || !droppable || tagSortType === 'name') return;
      const zone = id === UNTAGGED ? 'onto' : dropZoneAt(event);
      // Nothing lands in the gap above a row.
      if (zone === 'before') return;
      event.preventDefault();
      if (hover?.id !== id || hover.zone !== zone) setHover({ id, zone });
    },
    onDragLeave: () => hover?.id === id && setHover(null),
    onDrop: (event: DragEvent<HTMLDivElement>) => {
      if (!draggedRef.current) return;
      event.preventDefault();
      event.stopPropagation();
      const zone = dropZoneAt(event);
      dropOn(
        id === UNTAGGED
          ? { kind: 'untagged' }
          : zone === 'after'
            ? { kind: 'after', targetId: id }
            : { kind: 'onto', targetId: id },
      );
      Dragger.getState().setType(null);
      setDragged(null);
      setHover(null);
    },
  });

  const onKey = (id: string) => (event: React.KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'ContextMenu' || (event.shiftKey && event.key === 'F10')) {
      event.preventDefault();
      if (id !== UNTAGGED) setMenuFor(id);
      return;
    }
    const next = treeKey(
      event,
      keys,
      id,
      (key) => {
        const node = nodes.find((n) => n.tag.tagID === key);
        return node && node.childIds.length > 0 ? (expanded ?? []).includes(key) : undefined;
      },
      {
        open: openTag,
        toggle: (key) => tagView.getState().toggle(key, parentIds),
        rename: (key) => key !== UNTAGGED && setEditing({ id: key }),
        remove: (key) => key !== UNTAGGED && setDeleting(withDescendants(nodes, key)),
      },
    );
    if (next === undefined) return;
    event.preventDefault();
    setFocused(next);
    focusTreeRow(treeRef.current, next);
  };

  const nameInput = (initial: string) => (
    <InlineName
      initial={initial}
      maxLength={TAG_MAX_LENGTH}
      label={t('zmm重命名')}
      filter={(next) => !next.startsWith(' ')}
      onCommit={commitName}
      onCancel={() => setEditing(null)}
    />
  );

  const rowOf = (item: TagNode | Editing): ReactNode => {
    if (!('tag' in item)) {
      const parent = nodes.find((node) => node.tag.tagID === item.parentId);
      return (
        <TreeRow
          key={NEW}
          id={NEW}
          depth={parent ? parent.depth + 1 : 0}
          focused={false}
          icon={<Icon name="icon_nav_tag" />}
          label={nameInput('')}
          onOpen={() => undefined}
        />
      );
    }
    const id = item.tag.tagID;
    const hasChildren = item.childIds.length > 0;
    const selected = tagBatchEnabled ? selectedTags.includes(id) : currentId === id;
    return (
      <Dropdown
        key={id}
        trigger={['contextMenu']}
        open={menuFor === id}
        onOpenChange={(next) => setMenuFor(next ? id : null)}
        menu={{ items: toMenuItems(menuItems(item)), onClick: () => setMenuFor(null) }}
      >
        <div>
          <DropTarget target="tag" id={id}>
            <TreeRow
              id={id}
              depth={item.depth}
              expanded={hasChildren ? (expanded ?? []).includes(id) : undefined}
              selected={selected}
              className={tagBatchEnabled && selected ? 'is-batch-selected' : undefined}
              focused={focusKey === id}
              highlighted={menuFor === id || dragged === id}
              dropZone={hover?.id === id ? hover.zone : null}
              icon={<Icon name="icon_nav_tag" />}
              label={editing?.id === id ? nameInput(item.tag.name) : item.tag.name}
              actions={
                <IconButton
                  className="tree-row__more"
                  label={t('gd更多')}
                  icon={<span aria-hidden="true">…</span>}
                  tabIndex={-1}
                  onClick={(event) => {
                    event.stopPropagation();
                    setMenuFor(id);
                  }}
                />
              }
              onToggle={() => tagView.getState().toggle(id, parentIds)}
              onOpen={() => editing?.id !== id && openTag(id)}
              onKeyDown={editing?.id === id ? undefined : onKey(id)}
              drag={dragHandlers(id, true)}
            />
          </DropTarget>
        </div>
      </Dropdown>
    );
  };

  const batchHeader = (
    <div className="tag-sidebar__batch">
      <Button size="small" onClick={() => tagView.getState().setBatch(false)}>
        {t('tc退出')}
      </Button>
      <span className="tag-sidebar__spacer" />
      <IconButton
        label={t('sx筛选')}
        icon={<Icon name="icon_filter" />}
        disabled={selectedTags.length <= 1}
        onClick={filterSelected}
      />
      <IconButton
        label={t('ydd移动到')}
        icon={<Icon name="icon_folder" />}
        disabled={selectedTags.length === 0}
        onClick={() => setTarget({ mode: 'move', ids: selectedTags })}
      />
      <IconButton
        label={t('hbd合并到')}
        icon={<Icon name="icon_nav_tag" />}
        disabled={selectedTags.length === 0}
        onClick={() => setTarget({ mode: 'merge', ids: selectedTags })}
      />
      <IconButton
        label={t('sc删除')}
        icon={<Icon name="icon_menu_delete" />}
        disabled={selectedTags.length === 0}
        onClick={() => setDeleting(selectedTags)}
      />
    </div>
  );

  return (
    <nav className="tag-sidebar" aria-label={t('bq标签')}>
      <div className="sidebar-section__header tag-sidebar__header">
        <h3 id="tag-tree-title" className="tag-sidebar__title">
          {t('bq标签')}
        </h3>
        <IconButton
          label={t('xjbq新建标签')}
          icon={<Icon name="icon_plus" />}
          onClick={() => startCreate()}
        />
      </div>
      {tagBatchEnabled ? (
        batchHeader
      ) : (
        <Segmented
          block
          size="small"
          value={tagSortType}
          onChange={(value) => tagView.getState().setSortType(value as 'rank' | 'name')}
          options={[
            { label: t('zdy自定义'), value: 'rank' },
            { label: t('mc名称'), value: 'name' },
          ]}
        />
      )}
      <div
        ref={treeRef}
        role="tree"
        aria-labelledby="tag-tree-title"
        className="tag-tree"
        onFocus={(event) => {
          const key = (event.target as HTMLElement).dataset.treeKey;
          if (key) setFocused(key);
        }}
      >
        <DropTarget target="tag" id={UNTAGGED}>
          <TreeRow
            id={UNTAGGED}
            depth={0}
            focused={focusKey === UNTAGGED}
            selected={!tagBatchEnabled && currentId === UNTAGGED}
            className={tagBatchEnabled ? 'is-dimmed' : undefined}
            dropZone={hover?.id === UNTAGGED ? hover.zone : null}
            icon={<Icon name="icon_inbox" />}
            label={t('wbq无标签')}
            onOpen={() => openTag(UNTAGGED)}
            onKeyDown={onKey(UNTAGGED)}
            drag={dragHandlers(UNTAGGED, true)}
          />
        </DropTarget>
        {rows.map(rowOf)}
      </div>
      <ConfirmDialog
        open={deleting !== null}
        title={t('qdysc确定要删除')}
        confirmText={t('sc删除')}
        danger
        onConfirm={confirmDelete}
        onCancel={() => setDeleting(null)}
      >
        <p className="dialog-text">{t('scbqsm', { count: deleting?.length ?? 0 })}</p>
      </ConfirmDialog>
      <TagTargetDialog
        mode={target?.mode ?? null}
        tagIds={target?.ids ?? []}
        onClose={() => {
          setTarget(null);
          tagView.getState().setBatch(false);
        }}
      />
    </nav>
  );
}
