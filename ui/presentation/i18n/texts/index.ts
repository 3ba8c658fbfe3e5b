import type { Language, LocaleSide, Namespace } from '../namespaces';
import {
  authSuccess,
  message,
  passwordReset,
  settingsAccount,
  settingsIntegrations,
  signin,
  signup,
} from './account';
import { adding } from './add';
import { readerAssistant } from './assistant';
import { auth, bindError } from './auth';
import { card } from './card';
import { collection } from './collection';
import { common } from './common';
import { dupLinkDetect } from './duplicates';
import { error } from './error';
import { highlightsAll } from './highlights';
import { settingsImportExport } from './importExport';
import { insight } from './insight';
import { search } from './search';
import {
  settingsAbout,
  settingsApps,
  settingsAssistant,
  settingsBlocks,
  settingsLibrary,
  settingsTheme,
} from './settings';
import { settingsDomainList, settingsExtensions, settingsStatistics } from './settingsPages';
import { settingsShare, share } from './share';
import { tag } from './tag';
import { inbox, settings } from './shell';
import type { Texts } from './types';

const BY_NAMESPACE: Partial<Record<Namespace, Texts>> = {
  auth,
  'auth-success': authSuccess,
  bind_error: bindError,
  common,
  card: { ...card, ...adding, ...search },
  collection,
  tag,
  'settings/import-export': settingsImportExport,
  insight,
  'reader/assistant': readerAssistant,
  'settings/theme': settingsTheme,
  'settings/dup-link-detect': dupLinkDetect,
  error,
  'highlights/all': highlightsAll,
  signin,
  signup,
  password_reset: passwordReset,
  'settings/account': settingsAccount,
  'settings/integrations': settingsIntegrations,
  message,
  inbox,
  settings: { ...settings, ...settingsBlocks, ...settingsLibrary },
  'settings/assistant': settingsAssistant,
  'settings/apps': settingsApps,
  'settings/about': settingsAbout,
  share,
  'settings/share': settingsShare,
  'settings/statistics': settingsStatistics,
  'settings/domain-list': settingsDomainList,
  'settings/extensions': settingsExtensions,
};

function side(index: 0 | 1): LocaleSide {
  const result: LocaleSide = {};
  for (const [ns, texts] of Object.entries(BY_NAMESPACE) as [Namespace, Texts][]) {
    result[ns] = Object.fromEntries(Object.entries(texts).map(([key, pair]) => [key, pair[index]]));
  }
  return result;
}

/** The localisation table: language → namespace → key → text. */
export const TABLE: Record<Language, LocaleSide> = { zh: side(0), en: side(1) };
