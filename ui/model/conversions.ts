import { TypeFilter, ThirdPartyType } from './enums';
import type { Card, CardTag, Folder, LinkedName, Mark, Tag, ThirdAccount, UserInfo } from './wire';

type Open = Record<string, unknown>;

/**
 * Renames the newer ("norm") mark fields to the ones every view uses: `markId` → `markID`,
 * `index` → `seq`, `cardId` → `userSearchEngineID` (lists) or `engineID` (reader content), and
 * the nested `card` → `searchEngine` with its `cardId` and `url`. Other fields pass through.
 */
export function toMarkRecord(wire: Open, place: 'list' | 'reader' = 'list'): Mark {
  const { markId, cardId, index, card, ...rest } = wire;
  const mark: Open = { ...rest };
  if (markId !== undefined) mark.markID = markId;
  if (index !== undefined) mark.seq = index;
  if (cardId !== undefined) mark[place === 'list' ? 'userSearchEngineID' : 'engineID'] = cardId;
  if (card && typeof card === 'object') {
    const { cardId: id, url, ...cardRest } = card as Open;
    mark.searchEngine = { ...cardRest, userSearchEngineID: id, targetURL: url };
  }
  return mark as Mark;
}

/** The full "/"-joined path of a tag; a broken or looping parent chain stops where it breaks. */
export function tagPath(tags: readonly Tag[], tagId: string): string {
  const byId = new Map(tags.map((tag) => [tag.tagID, tag]));
  const names: string[] = [];
  const seen = new Set<string>();
  for (let tag = byId.get(tagId); tag && !seen.has(tag.tagID); tag = byId.get(tag.parentId)) {
    seen.add(tag.tagID);
    names.unshift(tag.name);
  }
  return names.join('/');
}

/** Splits a typed path into its non-empty segments ("a//b/" → ["a", "b"]). */
export function pathSegments(path: string): string[] {
  return path.split('/').filter((segment) => segment !== '');
}

/** The linked name of a path, or undefined for a path with no segments. */
export function linkedName(path: string): LinkedName | undefined {
  return pathSegments(path).reduceRight<LinkedName | undefined>(
    (link, name) => (link ? { name, link } : { name }),
    undefined,
  );
}

/** The path of a linked name. */
export function pathOf(linked: LinkedName | undefined): string {
  const names: string[] = [];
  for (let node = linked; node; node = node.link) names.push(node.name);
  return names.join('/');
}

/** Wire form of a type filter for card lists: `isArticle` only when one grouping is chosen. */
export interface ListTypeFilter {
  filters: string;
  isArticle?: boolean;
}

/** Wire form of a type filter for smart folders: 0 both groupings, 1 articles, 2 plain pages. */
export interface SmartTypeFilter {
  filters: string;
  articleState: 0 | 1 | 2;
}

/**
 * Turns type filter values into the wire form. Articles (-2) and plain pages (-3) both travel
 * as type 0, told apart by `isArticle` (lists) or `articleState` (smart folders); "All" (-1) or
 * nothing chosen is an empty `filters`.
 */
export function typeFilterToWire(types: readonly number[], form: 'list'): ListTypeFilter;
export function typeFilterToWire(types: readonly number[], form: 'smart'): SmartTypeFilter;
export function typeFilterToWire(
  types: readonly number[],
  form: 'list' | 'smart',
): ListTypeFilter | SmartTypeFilter {
  const all = types.length === 0 || types.includes(TypeFilter.All);
  const articles = !all && types.includes(TypeFilter.Article);
  const pages = !all && types.includes(TypeFilter.PlainPage);
  const plain = all ? [] : types.filter((t) => t >= 0);
  const wire = [...new Set(articles || pages ? [...plain, 0] : plain)];
  const filters = wire.join(',');
  if (form === 'smart') {
    return { filters, articleState: articles === pages ? 0 : articles ? 1 : 2 };
  }
  return articles === pages ? { filters } : { filters, isArticle: articles };
}

/** Reads a stored type filter back; an empty `filters` is "All". */
export function typeFilterFromWire(filters: string, articleState: number = 0): number[] {
  const types = filters
    .split(',')
    .filter((part) => part.trim() !== '')
    .map(Number)
    .filter((n) => Number.isInteger(n));
  if (types.length === 0) return [TypeFilter.All];
  const grouped =
    articleState === 1
      ? [TypeFilter.Article]
      : articleState === 2
        ? [TypeFilter.PlainPage]
        : [TypeFilter.Article, TypeFilter.PlainPage];
  return types.flatMap((t) => (t === 0 ? grouped : [t]));
}

/** The name to show for a user. */
export function displayName(user: Partial<UserInfo> | null | undefined): string {
  return (
    user?.nickName || user?.email?.split('@')[0] || user?.mobile || user?.userName || 'Vantuer'
  );
}

/** The account page treats a password as set once the account has an e-mail or a mobile. */
export function hasPasswordLogin(user: Partial<UserInfo>): boolean {
  return Boolean(user.email || user.mobile);
}

/** The label of a bound outside account: its provider e-mail when known, else its nickname. */
export function thirdAccountLabel(account: ThirdAccount): string {
  if (account.type === ThirdPartyType.Apple && account.appleEmail) return account.appleEmail;
  if (account.type === ThirdPartyType.Google && account.googleEmail) return account.googleEmail;
  return account.nickName ?? '';
}

const NO_SNAPSHOT = new Set(['', 'archive/loading.html', 'archive/fail.html']);

/** Whether the card has a usable page snapshot (not still being made, not failed). */
export function hasSnapshot(card: Pick<Card, 'archiveName'>): boolean {
  return !NO_SNAPSHOT.has(card.archiveName ?? '');
}

/** Whether the card opens in the reader rather than the browser. */
export function opensInReader(card: Pick<Card, 'content' | 'articleName'>): boolean {
  return Boolean(card.content || card.articleName);
}

/** The card's tags; a list whose first element has no name counts as empty. */
export function cardTags(card: Pick<Card, 'tags'>): CardTag[] {
  const tags = card.tags ?? [];
  return tags.length > 0 && !tags[0].name ? [] : tags;
}

/** Tags ordered for the navigation: most cards first. */
export function tagsByCount(tags: readonly Tag[]): Tag[] {
  return [...tags].sort((a, b) => b.bookmarkCount - a.bookmarkCount);
}

/** A folder as the tree shows it: its children's ids and its ancestors' ids, nearest first. */
export interface FolderNode extends Folder {
  childNodes: string[];
  parentNodes: string[];
}

export interface FolderTree {
  /** The inbox folder, shown as "Uncategorized" and never given children. */
  inbox?: Folder;
  roots: FolderNode[];
  byId: Map<string, FolderNode>;
}

/**
 * Builds the folder tree from the flat list reply. In the non-archived list the first folder is
 * the inbox. A folder whose parent is missing (or whose ancestry loops) is shown at the top level
 * rather than lost.
 */
export function buildFolderTree(list: readonly Folder[], archived = false): FolderTree {
  const [inbox, rest] = archived ? [undefined, list] : [list[0], list.slice(1)];
  const byId = new Map<string, FolderNode>(
    rest.map((folder) => [folder.groupId, { ...folder, childNodes: [], parentNodes: [] }]),
  );
  const ordered = [...byId.values()].sort((a, b) => a.index - b.index);
  const roots: FolderNode[] = [];
  for (const node of ordered) {
    const ancestors: string[] = [];
    let parent = node.parentGroupId ? byId.get(node.parentGroupId) : undefined;
    while (parent && parent !== node && !ancestors.includes(parent.groupId)) {
      ancestors.push(parent.groupId);
      parent = parent.parentGroupId ? byId.get(parent.parentGroupId) : undefined;
    }
    const attached = ancestors.length > 0 && parent !== node && !parent;
    if (attached) {
      node.parentNodes = ancestors;
      byId.get(ancestors[0])?.childNodes.push(node.groupId);
    } else {
      node.parentNodes = [];
      roots.push(node);
    }
  }
  return { inbox, roots, byId };
}
