import { create } from 'zustand';
import {
  ArchiveBookmarkToAll,
  CreateBookmark,
  DeleteBookmark,
  DeleteBookmarks,
  MoveBookmarks,
  StarBookmark,
  UpdateBookmark,
  isSuccess,
  updateTagsForNameV2,
  type ApiReply,
  type BookmarkChange,
  type Envelope,
  type NewBookmark,
} from '../client';
import { inChunks, type BatchOutcome, type BatchProgress } from './batchChunks';
import {
  reloadArchiveCounts,
  reloadDuplicates,
  reloadRecycleBin,
  replaceDuplicate,
} from './cacheRules';
import {
  currentPath,
  keptCard,
  leavesList,
  leavesTagRoute,
  listOf,
  removeCards,
  replaceCard,
  updatedCard,
  type ListRoute,
} from './cardPatch';
import { BookmarkType, type BookmarkType as CardType } from './enums';
import { handCardToReader, readCardLayout } from './keys';
import {
  changeStarredCount,
  currentInboxId,
  reloadArchivedFolders,
  reloadArchiveTotal,
  reloadFolders,
  reloadLibraryCounts,
  reloadTags,
} from './libraryData';
import {
  isArchiveRoute,
  isCardRoute,
  isDuplicatesRoute,
  isSaveRoute,
  routePath,
} from './listQuery';
import { ArchiveList, BookmarkList } from './listStores';
import type { CardLayout } from './options';
import { changer } from './storeChange';
import type { Card, CardTag, LinkedName } from './wire';

/** The edit form of one card. */
export interface BookmarkForm {
  step: 2;
  type: CardType;
  /** The card as it was. */
  bookmark: Card;
  title: string;
  description: string;
  /** Memos only. */
  content?: string;
  targetURL: string;
  /** `key`: the stored cover's file key; `src`: an image not yet stored. */
  cover?: { key: string; src: string };
  folderId: string;
  tags: CardTag[];
  starTarget: boolean;
  needUpdate: boolean;
}

interface BookmarkFields {
  batchMode: boolean;
  batchBookmarks: Card[];
  batchAll: boolean;
  activeBookmark: Card | null;
  form: BookmarkForm | null;
  layout: CardLayout;
  refreshKey: number;
}

/** A single-card change and, when the list it came from is given, that list's route. */
export interface CardChangeArgs<P> {
  payload: P;
  /** The card before the change. */
  dataSource?: Card;
  location?: { pathname: string };
  queryParams?: ListRoute['query'];
  callback?: (envelope: Envelope) => void;
}

type Reply = ApiReply<unknown>;

/** What cards changed beside their fields: where they are filed, their tags, their archiving. */
interface Touched {
  folders?: boolean;
  tags?: boolean;
  archive?: boolean;
}

/**
 * The counts, folders and tags a card change can alter are invalidated: those on screen load
 * again, the rest when next shown.
 */
function refreshLibraryData({ folders, tags, archive }: Touched): void {
  void reloadLibraryCounts();
  if (folders || archive) void reloadFolders();
  if (tags || archive) void reloadTags();
  if (archive) {
    void reloadArchiveTotal();
    void reloadArchivedFolders();
  }
}

/** The reader shows the card; the list behind it only learns the new card (tag edits). */
function handToReader(route: ListRoute, card: Card, replaceBehind: boolean): void {
  handCardToReader(card);
  if (!replaceBehind) return;
  const list = listOf(route);
  replaceCard(list, card);
  if (list === BookmarkList) {
    const { archiveEnabled } = BookmarkList.getState();
    BookmarkList.setState((state) => ({
      dataSource: state.dataSource.filter((item) => Boolean(item.archiving) === archiveEnabled),
    }));
  }
}

async function updateCard(args: CardChangeArgs<BookmarkChange>, tagEdit: boolean): Promise<Reply> {
  const { payload, dataSource: before, location, queryParams, callback } = args;
  const reply = await UpdateBookmark(payload);
  callback?.(reply.data);
  if (!isSuccess(reply)) return reply;
  // A card is in at most one group per tab; patching it by id in both tabs is safe.
  if (tagEdit) {
    const edited = updatedCard((before ?? {}) as Card, payload, reply.data.data);
    [0, 1].forEach((type) => replaceDuplicate(type as 0 | 1, edited));
  }
  if (!before || !location || !queryParams) return reply;
  const after = updatedCard(before, payload, reply.data.data);
  const route = { pathname: location.pathname, query: queryParams };
  if (isCardRoute(route.pathname)) return reply;
  if (isCardRoute(currentPath())) {
    handToReader(route, after, tagEdit);
    return reply;
  }
  refreshLibraryData({
    folders: payload.groupId !== undefined && payload.groupId !== before.groupId,
    tags: tagEdit,
    archive: payload.archiving !== undefined && payload.archiving !== before.archiving,
  });
  const list = listOf(route);
  if (leavesList(route, before, after, payload, currentInboxId())) {
    removeCards(list, [before.userSearchEngineID]);
  } else {
    replaceCard(list, keptCard(before, after));
  }
  return reply;
}

/** Selection ends when the list is left. */
const endSelection = { batchMode: false, batchBookmarks: [], batchAll: false };

/** Options every batch operation takes: the list's route and a progress callback. */
interface BatchArgs {
  cardIds: readonly string[];
  route: ListRoute;
  onProgress?: BatchProgress;
}

export const Bookmark = create<
  BookmarkFields & {
    setBatchMode: (on: boolean) => Partial<BookmarkFields>;
    setBatchBookmarks: (cards: Card[]) => Partial<BookmarkFields>;
    setBatchAll: (on: boolean) => Partial<BookmarkFields>;
    setActiveBookmark: (card: Card | null) => Partial<BookmarkFields>;
    setForm: (form: BookmarkForm | null) => Partial<BookmarkFields>;
    setLayout: (layout: CardLayout) => Partial<BookmarkFields>;
    refresh: () => Partial<BookmarkFields>;
    onEdit: (card: Card) => Partial<BookmarkFields>;
    create: (args: {
      payload: NewBookmark;
      callback?: (envelope: Envelope) => void;
    }) => Promise<Reply>;
    update: (args: CardChangeArgs<BookmarkChange>) => Promise<Reply>;
    updateV3: (args: CardChangeArgs<BookmarkChange>) => Promise<Reply>;
    delete: (args: CardChangeArgs<string>) => Promise<Reply>;
    star: (args: { card: Card; starTarget: boolean; route: ListRoute }) => Promise<Reply>;
    batchStar: (args: BatchArgs & { starTarget: boolean }) => Promise<BatchOutcome>;
    batchDelete: (args: BatchArgs) => Promise<BatchOutcome>;
    batchArchive: (args: BatchArgs & { archiving: boolean }) => Promise<BatchOutcome>;
    /** Moves cards into a folder; archived cards are restored there. */
    batchMove: (
      args: BatchArgs & { groupId: string; groupName: string; restore?: boolean },
    ) => Promise<BatchOutcome>;
    batchUpdateTags: (
      args: BatchArgs & {
        deleteTagIds: readonly string[];
        addLinkedTagNames: readonly LinkedName[];
      },
    ) => Promise<BatchOutcome>;
  }
>()((set, get) => {
  const change = changer<BookmarkFields>(set);
  /** The cards a batch operation is done with leave the selection; batch mode stays on. */
  const unselect = (doneIds: readonly string[]) => {
    const done = new Set(doneIds);
    change({
      batchBookmarks: get().batchBookmarks.filter((card) => !done.has(card.userSearchEngineID)),
      batchAll: false,
    });
  };
  /** Puts changed fields over the done cards in the list and in the selection. */
  const patchDone = (route: ListRoute, doneIds: readonly string[], fields: Partial<Card>) => {
    const done = new Set(doneIds);
    const patch = (card: Card) =>
      done.has(card.userSearchEngineID) ? { ...card, ...fields } : card;
    listOf(route).setState((state) => ({ dataSource: state.dataSource.map(patch) }));
    change({ batchBookmarks: get().batchBookmarks.map(patch) });
  };
  /** Removes the cards a batch operation took out of the view from the list and the selection. */
  const removeDone = (route: ListRoute, doneIds: readonly string[]) => {
    removeCards(listOf(route), doneIds);
    unselect(doneIds);
  };
  return {
    batchMode: false,
    batchBookmarks: [],
    batchAll: false,
    activeBookmark: null,
    form: null,
    layout: readCardLayout(),
    refreshKey: 0,
    setBatchMode: (batchMode) => change(batchMode ? { batchMode } : endSelection),
    setBatchBookmarks: (batchBookmarks) => change({ batchBookmarks }),
    setBatchAll: (batchAll) => change({ batchAll }),
    setActiveBookmark: (activeBookmark) => change({ activeBookmark }),
    setForm: (form) => change({ form }),
    setLayout: (layout) => change({ layout }),
    refresh: () => change({ refreshKey: get().refreshKey + 1 }),
    onEdit: (card) =>
      change({
        form: {
          step: 2,
          type: card.type,
          bookmark: card,
          title: card.title,
          description: card.description,
          ...(card.type === BookmarkType.Note ? { content: card.content } : {}),
          targetURL: card.targetURL,
          ...(card.cover ? { cover: { key: card.cover, src: '' } } : {}),
          folderId: card.groupId,
          tags: card.tags ?? [],
          starTarget: card.starTarget,
          needUpdate: false,
        },
      }),
    create: async ({ payload, callback }) => {
      const reply = await CreateBookmark(payload);
      callback?.(reply.data);
      if (!isSuccess(reply)) return reply;
      const path = currentPath();
      refreshLibraryData({ folders: true, tags: true });
      if (isSaveRoute(path) && reply.data.data) {
        BookmarkList.getState().prependBookmark(reply.data.data);
      }
      if (path.includes('/archive')) ArchiveList.getState().setForceReload(true);
      return reply;
    },
    update: (args) => updateCard(args, false),
    updateV3: (args) => updateCard(args, true),
    delete: async ({ payload: cardId, location, queryParams, callback }) => {
      const reply = await DeleteBookmark(cardId);
      callback?.(reply.data);
      if (isSuccess(reply)) void reloadRecycleBin();
      if (!isSuccess(reply) || !location || !queryParams) return reply;
      if (isCardRoute(location.pathname) || isCardRoute(currentPath())) return reply;
      const route = { pathname: location.pathname, query: queryParams };
      refreshLibraryData({ folders: true, tags: true, archive: true });
      removeCards(listOf(route), [cardId]);
      if (isDuplicatesRoute(route.pathname)) void reloadDuplicates();
      return reply;
    },
    star: async ({ card, starTarget, route }) => {
      const reply = await StarBookmark([card.userSearchEngineID], starTarget);
      if (!isSuccess(reply)) return reply;
      changeStarredCount(starTarget ? 1 : -1);
      const list = listOf(route);
      if (!starTarget && routePath(route.pathname).startsWith('/starred')) {
        removeCards(list, [card.userSearchEngineID]);
      } else {
        list.setState((state) => ({
          dataSource: state.dataSource.map((item) =>
            item.userSearchEngineID === card.userSearchEngineID ? { ...item, starTarget } : item,
          ),
        }));
      }
      return reply;
    },
    batchStar: async ({ cardIds, starTarget, route, onProgress }) => {
      const outcome = await inChunks(
        cardIds,
        (chunk) => StarBookmark(chunk, starTarget),
        onProgress,
      );
      if (outcome.doneIds.length === 0) return outcome;
      if (!starTarget && routePath(route.pathname).startsWith('/starred')) {
        removeDone(route, outcome.doneIds);
      } else {
        patchDone(route, outcome.doneIds, { starTarget });
      }
      refreshLibraryData({});
      return outcome;
    },
    batchDelete: async ({ cardIds, route, onProgress }) => {
      const outcome = await inChunks(cardIds, DeleteBookmarks, onProgress);
      if (outcome.doneIds.length === 0) return outcome;
      removeDone(route, outcome.doneIds);
      refreshLibraryData({ folders: true, tags: true, archive: true });
      void reloadRecycleBin();
      return outcome;
    },
    batchArchive: async ({ cardIds, archiving, route, onProgress }) => {
      const outcome = await inChunks(
        cardIds,
        (chunk) => ArchiveBookmarkToAll(chunk, archiving),
        onProgress,
      );
      if (outcome.doneIds.length === 0) return outcome;
      removeDone(route, outcome.doneIds);
      refreshLibraryData({ archive: true });
      void reloadArchiveCounts();
      return outcome;
    },
    batchMove: async ({ cardIds, groupId, groupName, restore, route, onProgress }) => {
      const outcome = await inChunks(
        cardIds,
        async (chunk) => {
          const moved = await MoveBookmarks(groupId, chunk);
          return restore && isSuccess(moved) ? ArchiveBookmarkToAll(chunk, false) : moved;
        },
        onProgress,
      );
      if (outcome.doneIds.length === 0) return outcome;
      const path = routePath(route.pathname);
      const leaves =
        restore ||
        isArchiveRoute(route.pathname) ||
        (path.startsWith('/inbox') && groupId !== currentInboxId()) ||
        (path.includes('/folder') && groupId !== route.query.id);
      if (leaves) removeDone(route, outcome.doneIds);
      else patchDone(route, outcome.doneIds, { groupId, groupName });
      refreshLibraryData({ folders: true, archive: true });
      if (restore) void reloadArchiveCounts();
      return outcome;
    },
    batchUpdateTags: async ({ cardIds, deleteTagIds, addLinkedTagNames, route, onProgress }) => {
      const list = listOf(route);
      const changed: Card[] = [];
      const outcome = await inChunks(
        cardIds,
        async (chunk) => {
          const reply = await updateTagsForNameV2({
            searchEngineIds: chunk,
            deleteTagIds,
            addLinkedTagNames,
          });
          if (isSuccess(reply)) changed.push(...(reply.data.data?.searchEngines ?? []));
          return reply;
        },
        onProgress,
      );
      if (outcome.doneIds.length === 0) return outcome;
      const byId = new Map(
        list.getState().dataSource.map((card) => [card.userSearchEngineID, card]),
      );
      for (const card of changed) {
        const before = byId.get(card.userSearchEngineID);
        if (before) replaceCard(list, keptCard(before, card));
      }
      refreshLibraryData({ tags: true });
      const leaving = changed
        .filter((card) => leavesTagRoute(route, card))
        .map((card) => card.userSearchEngineID);
      removeCards(list, leaving);
      unselect(outcome.doneIds);
      return outcome;
    },
  };
});
