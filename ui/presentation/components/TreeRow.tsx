import { useId, type DragEvent, type KeyboardEvent, type MouseEvent, type ReactNode } from 'react';

/** Where a dragged row would land on this row: the gap above, onto it, or the gap below. */
export type DropZone = 'before' | 'onto' | 'after';

/** The zone under the pointer: the top and bottom quarters are the gaps, the middle the row. */
export function dropZoneAt(event: DragEvent<HTMLElement>): DropZone {
  const box = event.currentTarget.getBoundingClientRect();
  const y = (event.clientY - box.top) / Math.max(box.height, 1);
  return y < 0.25 ? 'before' : y > 0.75 ? 'after' : 'onto';
}

/**
 * One row of a sidebar tree (folders, tags): indentation, caret, icon, label, count and an
 * action button, announced as a tree item with its depth.
 */
export function TreeRow({
  id,
  depth,
  expanded,
  selected,
  focused,
  highlighted,
  dropZone,
  icon,
  label,
  count,
  showZero = false,
  actions,
  className,
  onToggle,
  onOpen,
  onKeyDown,
  onContextMenu,
  drag,
}: {
  id: string;
  /** 0 for a top-level row. */
  depth: number;
  /** Undefined for a row without children. */
  expanded?: boolean;
  selected?: boolean;
  /** The row that takes the keyboard (one per tree). */
  focused: boolean;
  /** Kept highlighted while its menu is open or a drag hovers it. */
  highlighted?: boolean;
  dropZone?: DropZone | null;
  icon: ReactNode;
  label: ReactNode;
  count?: number;
  /** A count of 0 is shown too (archived folders). */
  showZero?: boolean;
  actions?: ReactNode;
  className?: string;
  onToggle?: () => void;
  onOpen: () => void;
  onKeyDown?: (event: KeyboardEvent<HTMLDivElement>) => void;
  onContextMenu?: (event: MouseEvent<HTMLDivElement>) => void;
  drag?: {
    draggable: boolean;
    onDragStart: (event: DragEvent<HTMLDivElement>) => void;
    onDragEnd: (event: DragEvent<HTMLDivElement>) => void;
    onDragOver: (event: DragEvent<HTMLDivElement>) => void;
    onDragLeave: (event: DragEvent<HTMLDivElement>) => void;
    onDrop: (event: DragEvent<HTMLDivElement>) => void;
  };
}) {
  // The row is announced by its label alone, not by the buttons that show on hover.
  const labelId = useId();
  const classes = [
    'tree-row',
    selected ? 'is-selected' : '',
    highlighted ? 'is-highlighted' : '',
    dropZone ? `is-drop-${dropZone}` : '',
    className ?? '',
  ]
    .filter(Boolean)
    .join(' ');
  return (
    <div
      role="treeitem"
      aria-level={depth + 1}
      aria-labelledby={labelId}
      aria-expanded={expanded}
      aria-selected={selected ?? false}
      tabIndex={focused ? 0 : -1}
      data-tree-key={id}
      className={classes}
      onClick={onOpen}
      onKeyDown={onKeyDown}
      onContextMenu={onContextMenu}
      {...drag}
    >
      {Array.from({ length: depth }, (_, i) => (
        <span key={i} className="tree-row__indent" aria-hidden="true" />
      ))}
      <span
        className={`tree-row__caret ${expanded ? 'is-open' : ''}`}
        aria-hidden="true"
        onClick={(event) => {
          if (expanded === undefined) return;
          // The caret only folds; it does not open the row.
          event.stopPropagation();
          onToggle?.();
        }}
      >
        {expanded !== undefined && (
          <svg width="12" height="12" viewBox="0 0 24 24" fill="none" stroke="currentColor">
            <path d="m10 7 5 5-5 5" strokeWidth="2" strokeLinecap="round" />
          </svg>
        )}
      </span>
      <span className="tree-row__icon">{icon}</span>
      <span id={labelId} className="tree-row__label">
        {label}
      </span>
      {count !== undefined && (count > 0 || showZero) && (
        <span className="tree-row__count">{count}</span>
      )}
      {actions}
    </div>
  );
}

export interface TreeKeyHandlers {
  open: (key: string) => void;
  toggle?: (key: string, open: boolean) => void;
  rename?: (key: string) => void;
  remove?: (key: string) => void;
}

/**
 * The keys of a tree: arrows move through the rows (Right and Left also open and close a row),
 * Home and End jump, Enter opens, F2 renames, Delete asks to delete. Returns the key to focus.
 */
export function treeKey(
  event: KeyboardEvent,
  keys: readonly string[],
  current: string,
  expanded: (key: string) => boolean | undefined,
  handlers: TreeKeyHandlers,
): string | undefined {
  const at = keys.indexOf(current);
  const move = (to: number) => keys[Math.max(0, Math.min(keys.length - 1, to))];
  switch (event.key) {
    case 'ArrowDown':
      return move(at + 1);
    case 'ArrowUp':
      return move(at - 1);
    case 'Home':
      return keys[0];
    case 'End':
      return keys[keys.length - 1];
    case 'ArrowRight':
      if (expanded(current) === false) handlers.toggle?.(current, true);
      else if (expanded(current)) return move(at + 1);
      return current;
    case 'ArrowLeft':
      if (expanded(current)) handlers.toggle?.(current, false);
      return current;
    case 'Enter':
      handlers.open(current);
      return current;
    case 'F2':
      handlers.rename?.(current);
      return current;
    case 'Delete':
      handlers.remove?.(current);
      return current;
    default:
      return undefined;
  }
}

/** Moves keyboard focus to a row of the tree inside `root`. */
export function focusTreeRow(root: HTMLElement | null, key: string): void {
  const rows = root?.querySelectorAll<HTMLElement>('[data-tree-key]') ?? [];
  const row = [...rows].find((element) => element.dataset.treeKey === key);
  row?.focus();
  row?.scrollIntoView({ block: 'nearest' });
}
