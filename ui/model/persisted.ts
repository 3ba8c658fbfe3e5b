/**
 * What the client keeps between runs: every key of the local and session stores with its
 * format and default, the typed settings and the hooks views use to follow them.
 */
export { readSetting, writeSetting, resetSetting, useSetting, SETTING_DEFAULTS } from './settings';
export type { SettingKey, SettingValue, AssistantOptions, OpenAIOptions } from './settings';
export { useStoredState, mergeStored } from './storedState';
export * from './keys';
