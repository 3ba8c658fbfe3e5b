import { base64JSON } from './base64';
import { environment, type Environment } from './environment';
import { joinURL } from './http/intercept';

const COVER_THUMBNAIL = '?imageMogr2/auto-orient/thumbnail/300x/blur/1x0/quality/85/ignore-error/1';

export interface FileAddress {
  key: string;
  /** "bookmarkCover" asks for the 300-pixel cover thumbnail. */
  type?: string;
  /** China-region builds: from the resource host instead of the image host. */
  isResource?: boolean;
  /** China-region builds: the file name a download is saved under. */
  attname?: string;
  /** A presigned read query from `getFileReadAddress`, for a private file read without a session. */
  access?: string;
}

// Keys may hold "/" as folders; every other character stays inside its path segment.
const keyPath = (key: string) => key.split('/').map(encodeURIComponent).join('/');

/** The address a stored file is read from, in the build's storage flavour. */
export function getFileUrl(address: FileAddress, env: Environment = environment): string {
  const url = fileAddress(address, env);
  if (!address.access) return url;
  return `${url}${url.includes('?') ? '&' : '?'}${address.access}`;
}

function fileAddress(address: FileAddress, env: Environment): string {
  const { key, type, isResource, attname } = address;
  if (env.region === 'global') {
    // The global image host is the resizing service; it takes the edit as Base64 JSON.
    if (type === 'bookmarkCover') {
      const edit = base64JSON({ key, bucket: 'vantu', edits: { width: 300, fit: 'cover' } });
      return joinURL(env.imageHost, edit);
    }
    return joinURL(env.fileHost, keyPath(key));
  }
  let url = joinURL(isResource ? env.resourceHost : env.imageHost, keyPath(key));
  if (type === 'bookmarkCover') url += COVER_THUMBNAIL;
  if (attname !== undefined) {
    url += `${url.includes('?') ? '&' : '?'}attname=${encodeURIComponent(attname)}`;
  }
  return url;
}
