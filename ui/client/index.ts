export { apiClient, streamClient } from './http/apiClient';
export { httpClient } from './http/httpClient';
export {
  onboardingConfig,
  setupOnboarding,
  setupRequestClient,
  type OnboardingConfig,
} from './http/setup';
export { isSuccess, codeOf, unwrapData, envelopeOf } from './http/envelope';
export type { ApiReply, Envelope } from './http/envelope';
export type { AnswerStream, StreamMessage } from './http/answerStream';
export { isLegacyId, mapLegacyId, downloadBlob } from './http/helpers';
export { RequestError, StreamError, ClientCode, isCancelled } from './http/errors';
export { encodeForm } from './http/encode';
export { base64JSON } from './base64';
export { getErrorMessages, getWarnMessages, getIgnoreMessages } from './http/tables';
export {
  storeToken,
  clearToken,
  readToken,
  leavePage,
  replacePage,
  TOKEN_KEY,
} from './http/session';
export { handleSharedError } from './http/httpClient';
export {
  environment,
  apiBaseURL,
  resolveEnvironment,
  folderMaxLength,
  tagMaxLength,
  searchMaxLength,
} from './environment';
export type { Environment, Region } from './environment';
export * from './cardLists';
export * from './cards';
export * from './folders';
export * from './icons';
export * from './importExport';
export * from './library';
export * from './marks';
export * from './recycleBin';
export * from './smartFolders';
export * from './tags';
export * from './visitHistory';
export * from './wechat';
export { currentId } from './legacyIds';
export * from './accountFields';
export * from './account';
export * from './user';
export * from './signInFlows';
export * from './clientAuthFlows';
export * from './accountSettingsFlows';
export type { Outcome } from './flowOutcome';
export { pageURL, redirectTarget, signInState, bindingState, providerLoginURL } from './pageLinks';
export type { AuthProvider } from './pageLinks';
export * from './uploads';
export * from './fileUrls';
export * from './imageCompression';
export * from './sharing';
export * from './changePoll';
export { EVENT_SOCKET_OPTIONS, openEventSocket, type EventSocket } from './eventSocket';
export * from './insight';
export * from './customActions';
export * from './onboarding';
export * from './mailSaving';
export * from './siteLists';
export * from './notion';
export * from './readwise';
