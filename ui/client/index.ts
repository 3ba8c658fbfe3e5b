export { apiClient, streamClient } from './http/apiClient';
export { httpClient } from './http/httpClient';
export { setupRequestClient } from './http/setup';
export { isSuccess, codeOf, unwrapData, envelopeOf } from './http/envelope';
export type { ApiReply, Envelope } from './http/envelope';
export { isLegacyId, mapLegacyId, downloadBlob } from './http/helpers';
export { RequestError, StreamError, ClientCode, isCancelled } from './http/errors';
export { encodeForm } from './http/encode';
export { getErrorMessages, getWarnMessages, getIgnoreMessages } from './http/tables';
export { storeToken, clearToken } from './http/session';
export {
  environment,
  apiBaseURL,
  resolveEnvironment,
  folderMaxLength,
  tagMaxLength,
  searchMaxLength,
} from './environment';
export type { Environment, Region } from './environment';
