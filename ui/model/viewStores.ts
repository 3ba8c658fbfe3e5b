import { create } from 'zustand';
import { getCloudHistory, getVisitList, isSuccess, searchCloudHistory } from '../client';
import { changer } from './storeChange';
import type { Card, Mark, UserInfo } from './wire';

interface HistoryFields {
  query: string;
  visitHistoryList: Card[];
  cloudVisitHistoryList: unknown[];
  cloudVisitHistorySearchResults: unknown[];
}

/** Recently opened cards and the synced browser history. */
export const History = create<
  HistoryFields & {
    setQuery: (query: string) => Partial<HistoryFields>;
    getVisitHistoryList: () => Promise<Partial<HistoryFields>>;
    getCloudVisitHistoryList: () => Promise<Partial<HistoryFields>>;
    searchCloudVisitHistory: (keyword: string) => Promise<Partial<HistoryFields>>;
  }
>()((set) => {
  const change = changer<HistoryFields>(set);
  return {
    query: '',
    visitHistoryList: [],
    cloudVisitHistoryList: [],
    cloudVisitHistorySearchResults: [],
    setQuery: (query) => change({ query }),
    getVisitHistoryList: async () => {
      const reply = await getVisitList();
      // A failed request leaves the list empty.
      return change({ visitHistoryList: isSuccess(reply) ? (reply.data.data ?? []) : [] });
    },
    getCloudVisitHistoryList: async () => {
      const reply = await getCloudHistory();
      return change({ cloudVisitHistoryList: isSuccess(reply) ? (reply.data.data ?? []) : [] });
    },
    searchCloudVisitHistory: async (keyword) => {
      const reply = await searchCloudHistory(keyword);
      return change({
        query: keyword,
        cloudVisitHistorySearchResults: isSuccess(reply) ? (reply.data.data ?? []) : [],
      });
    },
  };
});

interface ReaderFields {
  readerContent: string | null;
  readerMarks: Mark[];
}

/** Content and marks of the card open in the reader. */
export const Reader = create<
  ReaderFields & {
    setReaderContent: (content: string | null) => Partial<ReaderFields>;
    setReaderMarks: (marks: Mark[]) => Partial<ReaderFields>;
  }
>()((set) => {
  const change = changer<ReaderFields>(set);
  return {
    readerContent: null,
    readerMarks: [],
    setReaderContent: (readerContent) => change({ readerContent }),
    setReaderMarks: (readerMarks) => change({ readerMarks }),
  };
});

interface UserFields {
  /** The sign-in form's fields. */
  userName: string;
  password: string;
  userInfo: UserInfo | null;
}

export const User = create<
  UserFields & {
    setUserName: (userName: string) => Partial<UserFields>;
    setPassword: (password: string) => Partial<UserFields>;
    setUserInfo: (userInfo: UserInfo | null) => Partial<UserFields>;
  }
>()((set) => {
  const change = changer<UserFields>(set);
  return {
    userName: '',
    password: '',
    userInfo: null,
    setUserName: (userName) => change({ userName }),
    setPassword: (password) => change({ password }),
    setUserInfo: (userInfo) => change({ userInfo }),
  };
});

/** Which screen-size breakpoints currently apply. */
export const Platform = create<{
  screens: Record<string, boolean>;
  setScreens: (screens: Record<string, boolean>) => { screens: Record<string, boolean> };
}>()((set) => ({
  screens: {},
  setScreens: (screens) => (set({ screens }), { screens }),
}));

export type DragType = 'bookmark' | 'tag' | 'folder' | null;

/** What is being dragged: a card, a tag or a folder of the sidebar trees, or nothing. */
export const Dragger = create<{
  type: DragType;
  setType: (type: DragType) => { type: DragType };
}>()((set) => ({
  type: null,
  setType: (type) => (set({ type }), { type }),
}));
