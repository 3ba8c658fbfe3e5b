import { isSuccess } from '../../client';
import { Bookmark, type BookmarkForm } from '../../model/bookmarkStore';
import { reloadArchiveCounts, reloadBookmark } from '../../model/cacheRules';
import { linkedName } from '../../model/conversions';
import type { LinkedName } from '../../model/wire';
import { tn } from '../../presentation/i18n/translate';
import { showToast } from '../../presentation/toast/toast';
import { appEvents } from '../../shell/appEvents';
import { visibleListRoute } from '../cardList/dragCard';
import type { ChosenTag } from '../tags/TagInput';
import { reloadTags } from '../../model/libraryData';
import { refreshFolders } from '../folders/folderActions';
import { clearPages, lacksTitle, savedValues } from './editForm';

const changeArgs = (form: BookmarkForm) => {
  const route = visibleListRoute();
  return {
    dataSource: form.bookmark,
    location: { pathname: route.pathname },
    queryParams: route.query,
  };
};

const linkedNames = (tags: readonly ChosenTag[]) =>
  tags.map((tag) => linkedName(tag.title)).filter((name): name is LinkedName => !!name);

/** Closes the dialog: the form, its pages. */
export function closeEdit(): void {
  Bookmark.getState().setForm(null);
  clearPages();
}

/** Saves the form; true when saved (the dialog then closes). */
export async function saveForm(
  form: BookmarkForm,
  tags: readonly ChosenTag[],
  archiving: boolean,
): Promise<boolean> {
  if (lacksTitle(form)) {
    showToast('warning', tn('card', 'btbnwk标题不能为空'), { duration: 1 });
    return false;
  }
  const reply = await Bookmark.getState().updateV3({
    payload: {
      userSearchEngineID: form.bookmark.userSearchEngineID,
      ...savedValues(form),
      archiving,
      linkedTagNames: linkedNames(tags),
    },
    ...changeArgs(form),
  });
  void reloadTags();
  if (!isSuccess(reply)) {
    showToast('error', tn('card', 'bcsbqsh保存失败请稍后'), { duration: 1 });
    return false;
  }
  if (archiving !== Boolean(form.bookmark.archiving)) void reloadArchiveCounts();
  if (form.folderId !== form.bookmark.groupId) void refreshFolders();
  showToast('success', tn('card', 'ybc已保存'), { duration: 1 });
  appEvents.emit('UpdateTags');
  closeEdit();
  return true;
}

/** The folder page opened alone (restore): the card moves at once; true when it did. */
export async function moveNow(form: BookmarkForm, groupId: string): Promise<boolean> {
  const reply = await Bookmark.getState().update({
    payload: { userSearchEngineID: form.bookmark.userSearchEngineID, groupId, archiving: false },
    ...changeArgs(form),
  });
  if (!isSuccess(reply)) {
    showToast('error', tn('card', 'bcsbqsh保存失败请稍后'), { duration: 1 });
    return false;
  }
  void reloadArchiveCounts();
  void reloadBookmark(form.bookmark.userSearchEngineID);
  if (groupId !== form.bookmark.groupId) void refreshFolders();
  closeEdit();
  return true;
}
