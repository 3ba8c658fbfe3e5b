import { tn } from '../i18n/translate';
import { showToast } from '../toast/toast';
import { addFont, hasFontFile } from './fontStore';

/**
 * Imports a font the user chose, warning instead when the same file is already stored or the
 * file cannot be read. Resolves with the English family name, or undefined when nothing changed.
 */
export async function importFont(file: File): Promise<string | undefined> {
  try {
    if (await hasFontFile(file.name)) {
      showToast('warning', tn('settings/theme', 'gztyjdrg该字体已经导入过'));
      return undefined;
    }
    return await addFont(file);
  } catch {
    showToast('warning', tn('settings/theme', 'drsbqghwjhzs导入失败请更换文件后再试'));
    return undefined;
  }
}
