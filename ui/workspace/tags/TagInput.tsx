import { useQuery } from '@tanstack/react-query';
import { useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { recentTagsQuery, tagsQuery } from '../../model/libraryQueries';
import {
  acceptsTagText,
  normalisePath,
  searchTagPaths,
  tagTree,
  visibleTags,
  type TagNode,
} from '../../model/tagTree';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { HighlightedPath } from './HighlightedPath';
import './tags.css';
import { tagView } from './tagActions';

/** A chosen tag: an existing one keyed by its id, a new one by "new-<n>"; titled by its path. */
export interface ChosenTag {
  key: string;
  title: string;
}

let newCounter = 0;
/** A key for a tag that does not exist yet. */
export const newTagKey = () => `new-${(newCounter += 1)}`;

type Entry = { kind: 'tag'; node: TagNode } | { kind: 'create'; path: string };

/**
 * The tag input: chosen tags as chips, a field for paths typed with "/", and a panel with the
 * recently used tags and the tree, or the tags a path finds and an entry to create it.
 */
export function TagInput({
  value,
  onChange,
  placeholder,
  autoFocus = true,
  panelDirection = 'bottom',
  label,
}: {
  value: ChosenTag[];
  onChange: (value: ChosenTag[], tag: ChosenTag, change: 'add' | 'remove') => void;
  placeholder?: string;
  autoFocus?: boolean;
  panelDirection?: 'top' | 'bottom';
  /** The field's accessible name. */
  label?: string;
}) {
  const { t } = useTranslation('tag');
  const tags = useQuery(tagsQuery()).data?.tagList;
  const recent = useQuery(recentTagsQuery()).data;
  const sort = tagView((state) => state.tagSortType);
  const expanded = tagView((state) => state.expanded);
  const nodes = useMemo(() => tagTree(tags ?? [], sort), [tags, sort]);
  const [text, setText] = useState('');
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(-1);
  const [marked, setMarked] = useState(false);
  const fieldRef = useRef<HTMLInputElement>(null);
  const boxRef = useRef<HTMLDivElement>(null);

  const chosenKeys = new Set(value.map((tag) => tag.key));
  const chosenTitles = new Set(value.map((tag) => tag.title));
  const path = normalisePath(text);
  const recentNodes = (recent ?? [])
    .map((tag) => nodes.find((node) => node.tag.tagID === tag.tagID))
    .filter((node): node is TagNode => node !== undefined && !chosenKeys.has(node.tag.tagID));
  const entries: Entry[] =
    text === ''
      ? [...recentNodes, ...visibleTags(nodes, expanded ?? nodes.map((n) => n.tag.tagID))].map(
          (node) => ({ kind: 'tag', node }),
        )
      : [
          ...searchTagPaths(nodes, text)
            .filter((node) => !chosenKeys.has(node.tag.tagID))
            .map((node): Entry => ({ kind: 'tag', node })),
          ...(path !== '' && !nodes.some((node) => node.path === path) && !chosenTitles.has(path)
            ? [{ kind: 'create' as const, path }]
            : []),
        ];

  const add = (tag: ChosenTag) => {
    if (chosenTitles.has(tag.title)) {
      showToast('error', t('bqyjczd标签已经存在点'), { duration: 1 });
      return;
    }
    onChange([...value, tag], tag, 'add');
    setText('');
    setActive(-1);
  };
  const addNode = (node: TagNode) => {
    if (!chosenKeys.has(node.tag.tagID)) add({ key: node.tag.tagID, title: node.path });
  };
  const remove = (tag: ChosenTag) =>
    onChange(
      value.filter((other) => other.key !== tag.key),
      tag,
      'remove',
    );

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (entries.length === 0) return;
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setActive((at) =>
        at < 0
          ? step > 0
            ? 0
            : entries.length - 1
          : (at + step + entries.length) % entries.length,
      );
      return;
    }
    if (event.key === 'Enter') {
      event.preventDefault();
      const entry = entries[active];
      if (entry?.kind === 'tag') addNode(entry.node);
      else if (path !== '') add({ key: newTagKey(), title: path });
      return;
    }
    if (event.key === 'Backspace' && text === '' && value.length > 0) {
      // The first press marks the last chip, the second removes it; holding does not repeat.
      event.preventDefault();
      if (event.repeat) return;
      if (marked) {
        remove(value[value.length - 1]);
        setMarked(false);
      } else setMarked(true);
    }
  };

  return (
    <div
      ref={boxRef}
      className={`tag-input ${open ? 'is-open' : ''}`}
      onClick={() => fieldRef.current?.focus()}
      onBlur={(event) => {
        if (!boxRef.current?.contains(event.relatedTarget as Node | null)) setOpen(false);
      }}
    >
      <div className="tag-input__box">
        {value.map((tag, index) => (
          <span
            key={tag.key}
            className={`tag-chip ${marked && index === value.length - 1 ? 'is-marked' : ''}`}
            title={tag.title}
          >
            {tag.title}
            <button
              type="button"
              className="tag-chip__remove"
              aria-label={`${t('sc删除')} ${tag.title}`}
              onClick={(event) => {
                event.stopPropagation();
                remove(tag);
              }}
            >
              ×
            </button>
          </span>
        ))}
        <input
          ref={fieldRef}
          className="tag-input__field"
          aria-label={label ?? placeholder ?? t('tjbq添加标签')}
          autoFocus={autoFocus}
          value={text}
          size={Math.max(4, text.length + 1)}
          placeholder={value.length === 0 ? (placeholder ?? t('tjbq添加标签')) : undefined}
          onFocus={() => setOpen(true)}
          onChange={(event) => {
            const next = event.target.value;
            if (!acceptsTagText('', next)) return;
            setMarked(false);
            setText(next);
            setActive(next === '' ? -1 : 0);
          }}
          onKeyDown={onKeyDown}
        />
      </div>
      {open && (
        <div
          className={`tag-input__panel tag-input__panel--${panelDirection}`}
          role="listbox"
          aria-label={t('qbbq全部标签')}
          onMouseDown={(event) => event.preventDefault()}
        >
          {text === '' && recentNodes.length > 0 && (
            <div className="tag-input__heading">{t('zjsy最近使用')}</div>
          )}
          {entries.map((entry, index) => {
            const isRecent = text === '' && index < recentNodes.length;
            const heading = text === '' && index === recentNodes.length && (
              <div key="all-heading" className="tag-input__heading">
                {t('qbbq全部标签')}
              </div>
            );
            if (entry.kind === 'create') {
              return (
                <div
                  key="create"
                  role="option"
                  aria-selected={index === active}
                  className={`tag-input__entry ${index === active ? 'is-active' : ''}`}
                  onClick={() => add({ key: newTagKey(), title: entry.path })}
                >
                  {t('cj创建')} <span className="tag-theme-text">“{entry.path}”</span>
                </div>
              );
            }
            const { node } = entry;
            const chosen = chosenKeys.has(node.tag.tagID);
            return [
              heading,
              <div
                key={`${isRecent ? 'recent' : 'tree'}-${node.tag.tagID}`}
                role="option"
                aria-selected={index === active}
                aria-disabled={chosen}
                className={`tag-input__entry ${index === active ? 'is-active' : ''} ${chosen ? 'is-chosen' : ''}`}
                style={text === '' && !isRecent ? { paddingLeft: 8 + node.depth * 20 } : undefined}
                onClick={() => addNode(node)}
              >
                {text !== '' ? (
                  <HighlightedPath path={node.path} query={text} />
                ) : isRecent ? (
                  node.path
                ) : (
                  node.tag.name
                )}
              </div>,
            ];
          })}
        </div>
      )}
    </div>
  );
}
