/** The library's wire records, their enumerations and the conversions every view shares. */
export * from './enums';
export type * from './wire';
export {
  toMarkRecord,
  tagPath,
  pathSegments,
  linkedName,
  pathOf,
  typeFilterToWire,
  typeFilterFromWire,
  displayName,
  hasPasswordLogin,
  thirdAccountLabel,
  hasSnapshot,
  opensInReader,
  cardTags,
  tagsByCount,
  buildFolderTree,
} from './conversions';
export type { ListTypeFilter, SmartTypeFilter, FolderNode, FolderTree } from './conversions';
export * from './options';
