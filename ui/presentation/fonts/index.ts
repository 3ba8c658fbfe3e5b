export {
  addFont,
  removeFont,
  renameFont,
  hasFontFile,
  listFonts,
  fontDisplayName,
  type FontRecord,
} from './fontStore';
export { useFonts } from './useFonts';
export { importFont } from './importFont';
export type { FamilyNames } from './familyNames';
