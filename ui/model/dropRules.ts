import type { BookmarkChange } from '../client';
import { cardTags, linkedName, tagPath } from './conversions';
import type { DragType } from './viewStores';
import type { Card, LinkedName, Tag } from './wire';

/** The sidebar rows a dragged card can land on. */
export type DropTargetKind =
  | 'inbox'
  | 'starred'
  | 'folder'
  | 'folder-archive'
  | 'archive'
  | 'tag'
  | 'navbar-save'
  | 'navbar-tag'
  | 'navbar-archive';

/** Targets that only switch the sidebar's section while a card rests over them. */
export const isNavbarTarget = (target: DropTargetKind) => target.startsWith('navbar-');

/** Whether a target takes what is being dragged: cards (or nothing), never a tag. */
export const acceptsDrag = (type: DragType) => type === null || type === 'bookmark';

/** A card can be dragged outside batch mode unless it is archived. */
export const canDragCard = (card: Pick<Card, 'archiving'>, batchMode: boolean) =>
  !batchMode && !card.archiving;

/** The change a drop sends: a card update, or a tag update (`updateV3`). */
export type DropChange = { action: 'update' | 'updateV3'; payload: BookmarkChange };

export interface DropContext {
  target: DropTargetKind;
  /** Folder `groupId`, `tagID` or "untagged". */
  id?: string;
  /** The inbox folder's id, empty when not known yet. */
  inboxId: string;
  /** The cached tag list; undefined when it is not loaded. */
  tags?: readonly Tag[];
}

/** The card's tags as linked-name paths, the dropped tag first. */
function withTag(card: Card, tagId: string, tags: readonly Tag[]): LinkedName[] {
  const paths = [tagId, ...cardTags(card).map((tag) => tag.tagID)].map((id) => tagPath(tags, id));
  return paths.map(linkedName).filter((name): name is LinkedName => name !== undefined);
}

/** What dropping `card` on a target sends; undefined when the card is already there. */
export function dropChange(card: Card, context: DropContext): DropChange | undefined {
  const { target, id = '', inboxId, tags } = context;
  const update = (fields: Omit<BookmarkChange, 'userSearchEngineID'>): DropChange => ({
    action: 'update',
    payload: { userSearchEngineID: card.userSearchEngineID, ...fields },
  });
  switch (target) {
    case 'inbox':
      return inboxId !== '' && card.groupId === inboxId ? undefined : update({ groupId: inboxId });
    case 'starred':
      return card.starTarget ? undefined : update({ starTarget: true });
    case 'folder':
      return card.groupId === id ? undefined : update({ groupId: id });
    case 'folder-archive':
      return card.archiving && card.groupId === id
        ? undefined
        : update({ archiving: true, groupId: id });
    case 'archive':
      return card.archiving ? undefined : update({ archiving: true });
    case 'tag': {
      const current = cardTags(card);
      if (id === 'untagged') {
        return current.length === 0
          ? undefined
          : {
              action: 'updateV3',
              payload: { userSearchEngineID: card.userSearchEngineID, linkedTagNames: [] },
            };
      }
      if (current.some((tag) => tag.tagID === id)) return undefined;
      if (!tags?.some((tag) => tag.tagID === id)) return undefined;
      return {
        action: 'updateV3',
        payload: {
          userSearchEngineID: card.userSearchEngineID,
          linkedTagNames: withTag(card, id, tags),
        },
      };
    }
    default:
      return undefined;
  }
}
