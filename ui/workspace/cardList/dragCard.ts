import type { DragEvent } from 'react';
import { Bookmark } from '../../model/bookmarkStore';
import { reloadArchiveCounts } from '../../model/cacheRules';
import type { ListRoute } from '../../model/cardPatch';
import { isListLayout } from '../../model/cardRules';
import { dropChange, type DropTargetKind } from '../../model/dropRules';
import { currentInboxId } from '../../model/libraryData';
import { tagsQuery } from '../../model/libraryQueries';
import { BookmarkList } from '../../model/listStores';
import { queryClient } from '../../model/queryCache';
import type { CardLayout } from '../../model/options';
import { Dragger } from '../../model/viewStores';
import type { Card } from '../../model/wire';

/* Dragging a card from the list onto a sidebar row. */

let ghost: HTMLElement | null = null;

/** Width of the drag image: at most 600 px for list rows, half the card or 390 px for tiles. */
function ghostWidth(width: number, layout: CardLayout): number {
  return isListLayout(layout) ? Math.min(width, 600) : Math.min(width, Math.max(width / 2, 390));
}

/** Drag start: the card's id as text, the drag type, and a rounded copy of the card as image. */
export function startCardDrag(event: DragEvent<HTMLElement>, card: Card, layout: CardLayout) {
  const element = event.currentTarget;
  event.dataTransfer.setData('text', card.userSearchEngineID);
  event.dataTransfer.effectAllowed = 'move';
  Dragger.getState().setType('bookmark');
  const box = element.getBoundingClientRect();
  const copy = element.cloneNode(true) as HTMLElement;
  copy.classList.add('bookmark-card--ghost');
  Object.assign(copy.style, {
    position: 'fixed',
    top: '-10000px',
    left: '-10000px',
    width: `${ghostWidth(box.width, layout)}px`,
    height: 'auto',
    maxHeight: '256px',
    overflow: 'hidden',
    borderRadius: '8px',
    pointerEvents: 'none',
  });
  document.body.appendChild(copy);
  ghost?.remove();
  ghost = copy;
  event.dataTransfer.setDragImage(copy, event.clientX - box.left, event.clientY - box.top);
}

/** Drag end: the image goes, nothing is dragged any more. */
export function endCardDrag(): void {
  ghost?.remove();
  ghost = null;
  Dragger.getState().setType(null);
}

/** The location a panel was opened over, read from the router's history entry. */
function backgroundLocation(): Location | undefined {
  const state = window.history.state as { usr?: { background?: Location } } | null;
  return state?.usr?.background;
}

/** Whether the page shows a view opened over the list. */
export const openedOver = () => backgroundLocation() !== undefined;

/** The route of the list on screen: the one under a panel when a panel is open over it. */
export function visibleListRoute(): ListRoute {
  const where = backgroundLocation() ?? window.location;
  return {
    pathname: where.pathname,
    query: Object.fromEntries(new URLSearchParams(where.search)),
  };
}

/**
 * A card dropped on a target: looked up in the list, then the change the target asks for, if
 * any, goes through the store actions so the list is patched; archived counts follow.
 */
export async function dropCard(cardId: string, target: DropTargetKind, id?: string) {
  const card = BookmarkList.getState().dataSource.find((c) => c.userSearchEngineID === cardId);
  if (!card) return;
  const change = dropChange(card, {
    target,
    id,
    inboxId: currentInboxId() ?? '',
    tags: queryClient.getQueryData(tagsQuery().queryKey)?.tagList,
  });
  if (!change) return;
  const route = visibleListRoute();
  await Bookmark.getState()[change.action]({
    payload: change.payload,
    dataSource: card,
    location: { pathname: route.pathname },
    queryParams: route.query,
  });
  void reloadArchiveCounts();
}
