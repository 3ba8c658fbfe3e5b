import type { TagSortType } from './keys';
import type { Tag } from './wire';

/* Rules of the tag tree: order, paths, path search and highlighting, selection, drops. */

/** Every tag input takes at most this many characters. */
export const TAG_MAX_LENGTH = 30;

/** A tag as the tree shows it, in pre-order. */
export interface TagNode {
  tag: Tag;
  /** The "/"-joined names from the top-level ancestor down. */
  path: string;
  /** 0 for a top-level tag. */
  depth: number;
  /** Ancestors' ids, nearest first. */
  parentIds: string[];
  childIds: string[];
}

const collator = new Intl.Collator('zh-CN', { numeric: true });

/**
 * The tags in tree order: siblings by `rank` ("rank") or by name ("name"). A tag whose parent is
 * missing, or whose ancestry loops, is shown at the top level rather than lost.
 */
export function tagTree(tags: readonly Tag[], sort: TagSortType): TagNode[] {
  const byId = new Map(tags.map((tag) => [tag.tagID, tag]));
  const rooted = (tag: Tag) => {
    const seen = new Set([tag.tagID]);
    for (let parent = byId.get(tag.parentId); parent; parent = byId.get(parent.parentId)) {
      if (seen.has(parent.tagID)) return false;
      seen.add(parent.tagID);
    }
    return true;
  };
  const parentKey = (tag: Tag) =>
    tag.parentId && byId.has(tag.parentId) && rooted(tag) ? tag.parentId : '';
  const children = new Map<string, Tag[]>();
  for (const tag of tags) {
    const key = parentKey(tag);
    children.set(key, [...(children.get(key) ?? []), tag]);
  }
  const compare =
    sort === 'name'
      ? (a: Tag, b: Tag) => collator.compare(a.name, b.name)
      : (a: Tag, b: Tag) => a.rank - b.rank;
  const out: TagNode[] = [];
  const visit = (tag: Tag, parents: TagNode[]) => {
    const kids = [...(children.get(tag.tagID) ?? [])].sort(compare);
    const node: TagNode = {
      tag,
      path: [...parents.map((p) => p.tag.name).reverse(), tag.name].join('/'),
      depth: parents.length,
      parentIds: parents.map((p) => p.tag.tagID),
      childIds: kids.map((kid) => kid.tagID),
    };
    out.push(node);
    kids.forEach((kid) => visit(kid, [node, ...parents]));
  };
  [...(children.get('') ?? [])].sort(compare).forEach((tag) => visit(tag, []));
  return out;
}

/** The rows shown: top-level tags and those whose ancestors are all expanded. */
export function visibleTags(nodes: readonly TagNode[], expanded: readonly string[]): TagNode[] {
  const open = new Set(expanded);
  return nodes.filter((node) => node.parentIds.every((id) => open.has(id)));
}

/** A typed path without empty segments: "/a//b/" → "a/b". Spaces inside segments stay. */
export function normalisePath(text: string): string {
  return text
    .split('/')
    .filter((segment) => segment !== '')
    .join('/');
}

const segmentsOf = (text: string) => text.split('/').filter((segment) => segment !== '');

/**
 * The tags a query finds by path, in tree order. Case is ignored and the query is matched
 * literally; "/" alone finds every tag; a trailing "/" asks for what lies below the path.
 */
export function searchTagPaths(nodes: readonly TagNode[], query: string): TagNode[] {
  const q = query.toLowerCase();
  if (q.trim() === '') return [];
  if (q === '/') return [...nodes];
  const wanted = segmentsOf(q);
  if (wanted.length === 0) return [];
  const below = q.endsWith('/');
  return nodes.filter((node) => {
    const own = segmentsOf(node.path.toLowerCase());
    if (below) {
      return own.length > wanted.length && wanted.every((segment, i) => own[i] === segment);
    }
    if (wanted.length === 1) return own.some((segment) => segment.includes(wanted[0]));
    const lead = wanted.slice(0, -1);
    const last = wanted[wanted.length - 1];
    return (
      own.length >= wanted.length &&
      lead.every((segment, i) => own[i] === segment) &&
      own[lead.length].includes(last)
    );
  });
}

/** A piece of a highlighted path. */
export interface PathPiece {
  text: string;
  tone: 'hit' | 'plain' | 'grey';
}

/** Splits `text` into plain pieces and hits of `needle` (ignoring case). */
export function marked(text: string, needle: string): PathPiece[] {
  if (needle === '') return text ? [{ text, tone: 'plain' }] : [];
  const pieces: PathPiece[] = [];
  const lower = text.toLowerCase();
  let from = 0;
  for (let at = lower.indexOf(needle); at >= 0; at = lower.indexOf(needle, at + needle.length)) {
    if (at > from) pieces.push({ text: text.slice(from, at), tone: 'plain' });
    pieces.push({ text: text.slice(at, at + needle.length), tone: 'hit' });
    from = at + needle.length;
  }
  if (from < text.length) pieces.push({ text: text.slice(from), tone: 'plain' });
  return pieces;
}

const hasHit = (pieces: readonly PathPiece[]) => pieces.some((piece) => piece.tone === 'hit');

/** How a result's path is drawn for a query: hits in the theme colour, or all grey. */
export function highlightPath(path: string, query: string): PathPiece[] {
  const wanted = segmentsOf(query.toLowerCase());
  const grey: PathPiece[] = [{ text: path, tone: 'grey' }];
  if (wanted.length === 0) return grey;
  if (wanted.length === 1) {
    const pieces = marked(path, wanted[0]);
    return hasHit(pieces) ? pieces : grey;
  }
  if (query.endsWith('/')) {
    const pieces = marked(path, wanted.join('/'));
    return hasHit(pieces) ? pieces : grey;
  }
  const own = path.split('/');
  const leadCount = wanted.length - 1;
  const lead = own.slice(0, leadCount).join('/');
  const rest = own.slice(leadCount).join('/');
  const pieces = [
    ...marked(lead, wanted.slice(0, -1).join('/')),
    { text: '/', tone: 'hit' as const },
    ...marked(rest, wanted[wanted.length - 1]),
  ];
  return hasHit(pieces) ? pieces : grey;
}

/** The tag and every tag below it. */
export function withDescendants(nodes: readonly TagNode[], id: string): string[] {
  return nodes
    .filter((node) => node.tag.tagID === id || node.parentIds.includes(id))
    .map((node) => node.tag.tagID);
}

/**
 * Batch-mode click on a tag: an unselected tag is selected with everything below it; a selected
 * one is deselected with everything below it and every ancestor.
 */
export function toggleTagSelection(
  nodes: readonly TagNode[],
  selected: readonly string[],
  id: string,
): string[] {
  const below = withDescendants(nodes, id);
  if (!selected.includes(id)) return [...new Set([...selected, ...below])];
  const ancestors = nodes.find((node) => node.tag.tagID === id)?.parentIds ?? [];
  const dropped = new Set([...below, ...ancestors]);
  return selected.filter((other) => !dropped.has(other));
}

/** The selected tags whose parent is not selected: a selected subtree moves as a whole. */
export function topmostSelected(nodes: readonly TagNode[], selected: readonly string[]): string[] {
  const chosen = new Set(selected);
  return nodes
    .filter((node) => chosen.has(node.tag.tagID) && !chosen.has(node.parentIds[0] ?? ''))
    .map((node) => node.tag.tagID);
}

/** Where the view goes after deleting tags: the tag before the first deleted one, or "untagged". */
export function tagAfterDelete(nodes: readonly TagNode[], deleted: readonly string[]): string {
  const first = nodes.findIndex((node) => deleted.includes(node.tag.tagID));
  return first > 0 ? nodes[first - 1].tag.tagID : 'untagged';
}

/** Whether a sibling (same parent, or top level) already has this exact name. */
export function siblingHasName(
  tags: readonly Tag[],
  parentId: string | undefined,
  name: string,
  exceptId?: string,
): boolean {
  return tags.some(
    (tag) =>
      (tag.parentId || '') === (parentId || '') && tag.name === name && tag.tagID !== exceptId,
  );
}

/** Where a dragged tag lands in the tree. */
export type TagDrop =
  { kind: 'untagged' } | { kind: 'after'; targetId: string } | { kind: 'onto'; targetId: string };

export interface TagSortRequest {
  sourceTagId: string;
  targetParentId?: string;
  targetPriorBrotherId?: string;
}

/**
 * The sort request of a drop; undefined when the drop is not allowed (name order, or a tag
 * landing on or below itself).
 */
export function tagSortRequest(
  nodes: readonly TagNode[],
  sort: TagSortType,
  sourceTagId: string,
  drop: TagDrop,
): TagSortRequest | undefined {
  if (sort === 'name') return undefined;
  if (drop.kind === 'untagged') return { sourceTagId };
  const target = nodes.find((node) => node.tag.tagID === drop.targetId);
  if (!target) return undefined;
  if (drop.targetId === sourceTagId || target.parentIds.includes(sourceTagId)) return undefined;
  if (drop.kind === 'onto') return { sourceTagId, targetParentId: drop.targetId };
  const parent = target.parentIds[0];
  return {
    sourceTagId,
    targetPriorBrotherId: drop.targetId,
    ...(parent ? { targetParentId: parent } : {}),
  };
}

/**
 * Whether a typed key may join the tag input's text: at most 30 characters, no "/" or space at
 * the start, no space after "/", no "/" next to another.
 */
export function acceptsTagText(before: string, inserted: string, after = ''): boolean {
  const next = before + inserted + after;
  if (next.length > TAG_MAX_LENGTH) return false;
  if (/^[/ ]/.test(next)) return false;
  if (next.includes('/ ')) return false;
  if (next.includes('//')) return false;
  return true;
}
