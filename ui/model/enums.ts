/* Enumerations of the wire records. Each is a value object plus a type of the same name. */

type ValueOf<T> = T[keyof T];

export const BookmarkType = {
  Website: 0,
  Clip: 1,
  Note: 2,
  Image: 3,
  Audio: 4,
  Video: 5,
  File: 6,
} as const;
export type BookmarkType = ValueOf<typeof BookmarkType>;

export const BookmarkOrderType = { Title: 1, Website: 2, UpdatedTime: 3, CreatedTime: 4 } as const;
export type BookmarkOrderType = ValueOf<typeof BookmarkOrderType>;

/** Which field a keyword search looks in; -1 (all fields) is never sent. */
export const BookmarkFieldType = { All: -1, Title: 0, Url: 1 } as const;
export type BookmarkFieldType = ValueOf<typeof BookmarkFieldType>;

export const MarkType = { Text: 0, Image: 1, Audio: 2, Video: 3, File: 4 } as const;
export type MarkType = ValueOf<typeof MarkType>;

export const MarkColorType = { None: 0, Yellow: 1, Green: 2, Blue: 3, Red: 4, Purple: 5 } as const;
export type MarkColorType = ValueOf<typeof MarkColorType>;

/** Who made a mark. The reader modules' names `User` and `UserFromAI` are the same values. */
export const MarkSourceType = {
  Normal: 0,
  AI: 1,
  NormalFromAI: 2,
  Website: 3,
  User: 0,
  UserFromAI: 2,
} as const;
export type MarkSourceType = ValueOf<typeof MarkSourceType>;

export const ThirdPartyType = { Weibo: 0, Apple: 1, Wechat: 2, Google: 3 } as const;
export type ThirdPartyType = ValueOf<typeof ThirdPartyType>;

export const VerificationCodeType = { SignUp: 1, ForgotPassword: 2 } as const;
export type VerificationCodeType = ValueOf<typeof VerificationCodeType>;

export const IconCoverType = { Deleted: -1, Emoji: 1, Image: 2 } as const;
export type IconCoverType = ValueOf<typeof IconCoverType>;

export const InsightStatus = { NotReady: 0, NotGenerated: 1, NotValid: 2, Generated: 3 } as const;
export type InsightStatus = ValueOf<typeof InsightStatus>;

/** Values below 0 are failures, 0 is pending; any other value is a finished result. */
export const InsightResult = {
  HitRetryMax: -3,
  InvalidContent: -2,
  AIFailed: -1,
  Pending: 0,
} as const;
export type InsightResult = ValueOf<typeof InsightResult> | number;

export const InsightRate = { None: 0, UpVote: 1, DownVote: 2 } as const;
export type InsightRate = ValueOf<typeof InsightRate>;

/** Type filter values of list filters and smart folders: the card types plus three groupings. */
export const TypeFilter = { All: -1, Article: -2, PlainPage: -3 } as const;
