import { BookmarkType } from '../../model/enums';

/** Memos longer than this are refused. */
export const MEMO_LIMIT = 3000;
/** Files other than images larger than this are refused (20 MB). */
export const FILE_SIZE_LIMIT = 20_971_520;

// A web address: http(s), ftp or protocol-relative; a public-looking IPv4 address, a dotted
// name with a top-level label of letters, or localhost; an optional port, path, query, fragment.
const WEB_URL = new RegExp(
  '^(?:(?:https?|ftp):)?//' +
    '(?:\\S+(?::\\S*)?@)?' +
    '(?:' +
    '(?:[1-9]\\d?|1\\d\\d|2[01]\\d|22[0-3])' +
    '(?:\\.(?:1?\\d{1,2}|2[0-4]\\d|25[0-5])){2}' +
    '\\.(?:[1-9]\\d?|1\\d\\d|2[0-4]\\d|25[0-4])' +
    '|(?:(?:[a-z0-9\\u00a1-\\uffff][a-z0-9\\u00a1-\\uffff_-]{0,62})?[a-z0-9\\u00a1-\\uffff]\\.)+' +
    '[a-z\\u00a1-\\uffff]{2,}\\.?' +
    '|localhost' +
    ')' +
    '(?::\\d{2,5})?' +
    '(?:[/?#]\\S*)?$',
  'i',
);

// The first address-like token in free text: a host-ish run, a dot and a top-level part.
const URL_TOKEN = /[-a-z0-9@:%._+~#=()/]{2,256}\.[a-z]{2,12}\b[-a-z0-9()@:%_+.~#?&/=]*/i;

/** Whether `url` is a web address that can be saved as a link. */
export const isWebUrl = (url: string) => WEB_URL.test(url);

const withScheme = (url: string) => (/^([a-z]+:)?\/\//i.test(url) ? url : `https://${url}`);

/**
 * The address a user means in the add-link field: the whole text when it is an address itself
 * (so loopback and localhost addresses, which have no top-level part, still count), otherwise
 * the first address-like token; "https://" goes in front when no scheme is given. Empty when
 * nothing valid is found.
 */
export function linkFromText(text: string): string {
  const whole = text.trim();
  if (/^mailto:/i.test(whole)) return '';
  if (whole && !/\s/.test(whole) && isWebUrl(withScheme(whole))) return withScheme(whole);
  const token = URL_TOKEN.exec(text)?.[0];
  if (!token || /^mailto:/i.test(token)) return '';
  const url = withScheme(token);
  return isWebUrl(url) ? url : '';
}

/** "Webpage: " and the host, the title a link carries until the service reads the real one. */
export function linkTitle(url: string, prefix: string): string {
  try {
    return `${prefix}${new URL(url).host}`;
  } catch {
    return `${prefix}${url}`;
  }
}

/** Whether a memo can be saved: some text, within the limit. */
export const memoSavable = (text: string) => text.trim() !== '' && text.length <= MEMO_LIMIT;

/** The card type of an uploaded file, from its MIME type. */
export function uploadTypeOf(mime: string): BookmarkType {
  if (mime.startsWith('video/')) return BookmarkType.Video;
  if (mime.startsWith('audio/')) return BookmarkType.Audio;
  if (mime.startsWith('image/') && /jpg|jpeg|png|bmp|webp/.test(mime.slice(6))) {
    return BookmarkType.Image;
  }
  return BookmarkType.File;
}

/** Images of any size are taken; other files up to 20 MB. */
export const uploadAccepted = (file: { type: string; size: number }) =>
  file.type.startsWith('image/') || file.size <= FILE_SIZE_LIMIT;
