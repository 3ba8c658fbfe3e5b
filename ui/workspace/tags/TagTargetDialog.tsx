import { useQuery } from '@tanstack/react-query';
import { Button, Input, Modal } from 'antd';
import { useEffect, useMemo, useRef, useState } from 'react';
import { tagsQuery } from '../../model/libraryQueries';
import {
  normalisePath,
  searchTagPaths,
  tagTree,
  topmostSelected,
  type TagNode,
} from '../../model/tagTree';
import { ConfirmDialog, CONFIRM_WIDTH } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { HighlightedPath } from './HighlightedPath';
import { addTag, mergeTagsInto, moveTagsUnder, tagView } from './tagActions';

type Entry = { kind: 'top' } | { kind: 'tag'; node: TagNode } | { kind: 'new'; path: string };

interface Chosen {
  id?: string;
  path: string;
  /** A target still to be created. */
  create?: string;
}

/** The tag made for a new target: the last level of the path the service answered. */
async function createdTarget(path: string): Promise<string | undefined> {
  const made = await addTag(path);
  return made?.[made.length - 1]?.tagID;
}

/**
 * "Merge to..." and "Move to...": a search over the tags (or the tree) with a last entry that
 * creates the target; Up and Down move through the entries, Enter chooses.
 */
export function TagTargetDialog({
  mode,
  tagIds,
  onClose,
}: {
  mode: 'merge' | 'move' | null;
  tagIds: string[];
  onClose: () => void;
}) {
  const { t } = useTranslation('tag');
  const tags = useQuery(tagsQuery()).data?.tagList;
  const sort = tagView((state) => state.tagSortType);
  const nodes = useMemo(() => tagTree(tags ?? [], sort), [tags, sort]);
  const [text, setText] = useState('');
  const [active, setActive] = useState(-1);
  const [merging, setMerging] = useState<Chosen | null>(null);
  const listRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (mode === null) {
      setText('');
      setActive(-1);
      setMerging(null);
    }
  }, [mode]);

  const path = normalisePath(text);
  const lower = text.trim().toLowerCase();
  const entries: Entry[] = [];
  if (text.trim() === '') {
    if (mode === 'move') entries.push({ kind: 'top' });
    nodes.forEach((node) => entries.push({ kind: 'tag', node }));
  } else {
    searchTagPaths(nodes, text).forEach((node) => entries.push({ kind: 'tag', node }));
    const named = nodes.some((node) => node.tag.name.toLowerCase().includes(lower));
    if (!named && path !== '') entries.push({ kind: 'new', path });
  }

  const finish = () => {
    setText('');
    onClose();
  };

  const choose = async (entry: Entry | undefined) => {
    const chosen: Chosen | undefined =
      entry === undefined
        ? path !== ''
          ? { path, create: path }
          : undefined
        : entry.kind === 'top'
          ? { path: '' }
          : entry.kind === 'new'
            ? { path: entry.path, create: entry.path }
            : { id: entry.node.tag.tagID, path: entry.node.path };
    if (!chosen) return;
    if (mode === 'merge') {
      setMerging(chosen);
      return;
    }
    const moved = topmostSelected(nodes, tagIds);
    const parent = chosen.create ? await createdTarget(chosen.create) : chosen.id;
    if (chosen.create && !parent) return;
    await moveTagsUnder(moved, parent);
    finish();
  };

  const confirmMerge = async () => {
    if (!merging) return true;
    const target = merging.create ? await createdTarget(merging.create) : merging.id;
    if (!target) return false;
    const done = await mergeTagsInto(
      target,
      tagIds.filter((id) => id !== target),
    );
    if (done) finish();
    return done;
  };

  const move = (step: number) => {
    if (entries.length === 0) return;
    const next =
      active < 0
        ? step > 0
          ? 0
          : entries.length - 1
        : (active + step + entries.length) % entries.length;
    setActive(next);
    listRef.current?.children[next]?.scrollIntoView({ block: 'nearest' });
  };

  const title = mode === 'merge' ? t('hbd合并到') : t('ydd移动到');
  return (
    <>
      <Modal
        open={mode !== null && merging === null}
        width={CONFIRM_WIDTH}
        centered
        destroyOnHidden
        closable={false}
        footer={null}
        onCancel={finish}
        title={
          <div className="tag-target__header">
            <span>{title}</span>
            <Button type="text" size="small" onClick={finish}>
              {t('qx取消')}
            </Button>
          </div>
        }
      >
        <div className="tag-target">
          <Input
            autoFocus
            placeholder={t('sshcj搜索或创建')}
            aria-label={t('sshcj搜索或创建')}
            value={text}
            onChange={(event) => {
              setText(event.target.value);
              setActive(0);
            }}
            onKeyDown={(event) => {
              if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
                event.preventDefault();
                move(event.key === 'ArrowDown' ? 1 : -1);
              }
              if (event.key === 'Enter') {
                event.preventDefault();
                void choose(entries[active]);
              }
            }}
          />
          <div ref={listRef} className="tag-target__list" role="listbox" aria-label={title}>
            {entries.map((entry, index) => (
              <div
                key={entry.kind === 'tag' ? entry.node.tag.tagID : entry.kind}
                role="option"
                aria-selected={index === active}
                className={`tag-target__entry ${index === active ? 'is-active' : ''}`}
                style={
                  entry.kind === 'tag' && text.trim() === ''
                    ? { paddingLeft: 8 + entry.node.depth * 20 }
                    : undefined
                }
                onMouseEnter={() => setActive(index)}
                onClick={() => void choose(entry)}
              >
                {entry.kind === 'top' && t('dj顶级')}
                {entry.kind === 'tag' &&
                  (text.trim() === '' ? (
                    entry.node.tag.name
                  ) : (
                    <HighlightedPath path={entry.node.path} query={text} />
                  ))}
                {entry.kind === 'new' && (
                  <>
                    {t('hbw合并为')} <span className="tag-theme-text">“{entry.path}”</span>
                  </>
                )}
              </div>
            ))}
          </div>
        </div>
      </Modal>
      <ConfirmDialog
        open={merging !== null}
        title={t('qdyhb确定要合并')}
        confirmText={t('hb合并')}
        onConfirm={confirmMerge}
        onCancel={() => setMerging(null)}
      >
        {/* This sentence is the same in every language. */}
        <p className="dialog-text">
          {`${tagIds.length} 个标签（包含子标签）将被合并到 "${merging?.path ?? ''}"`}
        </p>
      </ConfirmDialog>
    </>
  );
}
