import type {
  BookmarkType,
  IconCoverType,
  MarkColorType,
  MarkSourceType,
  MarkType,
  ThirdPartyType,
} from './enums';

/** Fields the service may add to any record; they are passed through untouched. */
type Open = { [field: string]: unknown };

/** "YYYY-MM-DDTHH:mm:ss:SSSZ". */
export type Timestamp = string;

export interface CardTag extends Open {
  tagID: string;
  name?: string;
}

/** A saved item (`search_engine`). */
export interface Card extends Open {
  userSearchEngineID: string;
  type: BookmarkType;
  title: string;
  description: string;
  targetURL: string;
  content: string;
  articleName: string;
  archiveName: string;
  resourceURL: string;
  cover: string;
  groupId: string;
  tags: CardTag[];
  starTarget: boolean;
  archiving: boolean;
  markCount: number;
  createTime: Timestamp;
  updateTime: Timestamp;
}

/** The icon fields shared by folders and smart folders. */
export interface IconRecord {
  coverType?: IconCoverType;
  coverContent?: string;
  coverAdaptive?: boolean;
}

/** A folder (`group`). */
export interface Folder extends Open, IconRecord {
  groupId: string;
  groupName: string;
  parentGroupId: string | null;
  index: number;
  archiving: boolean;
  size: number;
  /** Client-only preview while the icon is being edited; never sent. */
  vantuTempIcon?: IconRecord;
}

export interface Tag extends Open {
  tagID: string;
  name: string;
  parentId: string;
  rank: number;
  bookmarkCount: number;
}

export interface TagListReply extends Open {
  tagList: Tag[];
  hasNoTagEngineCount: number;
}

/** A tag path as a chain of segments: Reading/Books is {name: Reading, link: {name: Books}}. */
export interface LinkedName {
  name: string;
  link?: LinkedName;
}

/** A highlight or annotation in the client's shape (older field names). */
export interface Mark extends Open {
  markID: string;
  userSearchEngineID?: string;
  engineID?: string;
  seq?: number;
  searchEngine?: Open & { userSearchEngineID?: string; targetURL?: string };
  text: string;
  noteText: string | null;
  colorType: MarkColorType;
  type: MarkType;
  sourceType: MarkSourceType;
  url?: string;
  ratio?: number;
  cover?: string;
  isPrivate?: boolean;
  links?: string[];
  startParentIndex?: number;
  startParentTagName?: string;
  startTextOffset?: number;
  endParentIndex?: number;
  endParentTagName?: string;
  endTextOffset?: number;
  createTime: Timestamp;
  updateTime: Timestamp;
}

/** Keyword `filterType`: 0 any field, 3 tags, 4 source address, 5 title and description, 6 full text. */
export type KeywordFilterType = 0 | 3 | 4 | 5 | 6;

export interface KeywordCondition {
  keyword: string;
  filterType: KeywordFilterType;
}

/** A saved query (`aisearch`). */
export interface SmartFolder extends Open, IconRecord {
  idStr: string;
  name: string;
  keywordList: KeywordCondition[];
  filters: string;
  articleState: 0 | 1 | 2;
  filterCondition: 0 | 1;
  showStarTarget: 0 | 1 | 2;
  showMark: 0 | 1 | 2;
  createTimeIntervalType: 0 | 1 | 2;
  showUnread: 0 | 1 | 2;
}

export interface ThirdAccount extends Open {
  type: ThirdPartyType;
  nickName?: string;
  appleEmail?: string;
  googleEmail?: string;
}

export interface UserInfo extends Open {
  id: string;
  userName?: string;
  nickName?: string;
  email?: string;
  mobile?: string;
  thirdAccounts?: ThirdAccount[];
  /** "1" when the account has a password. */
  password?: string;
}
