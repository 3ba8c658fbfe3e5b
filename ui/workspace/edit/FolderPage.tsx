import { Button } from 'antd';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { Bookmark, type BookmarkForm } from '../../model/bookmarkStore';
import { opensInReader } from '../../model/conversions';
import { currentFolders } from '../../model/libraryData';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { Icon } from '../../shell/icons/Icon';
import { openLink } from '../cardList/cardActions';
import { FolderPicker } from '../folders/FolderPicker';
import { closeEdit, moveNow } from './editActions';
import { editPages, popPage } from './editForm';

/** "Move to..." or "Restore to...": the folder picker; opened alone, the card moves at once. */
export function FolderPage({ form }: { form: BookmarkForm }) {
  const { t, tc } = useTranslation('card');
  const navigate = useNavigate();
  const single = editPages((state) => state.isSingleRoute);
  const archived = Boolean(form.bookmark.archiving);
  const [busy, setBusy] = useState(false);

  const confirmed = (groupId: string) => {
    const { folderList, inbox: inboxFolder } = currentFolders();
    const folder = folderList.find((item) => item.groupId === groupId);
    const inbox = inboxFolder?.groupId === groupId;
    const name = folder && !inbox ? folder.groupName : t('wfl未分类');
    const card = form.bookmark;
    if (archived) {
      showToast('success', t('yhfd已恢复到', { folder: name }), {
        action: {
          label: t('ljck立即查看'),
          onAction: () =>
            opensInReader(card)
              ? navigate(`/card?id=${encodeURIComponent(card.userSearchEngineID)}`)
              : void openLink(card),
        },
      });
    } else {
      showToast('success', t('yydd已移动到', { folder: name }), { duration: 1 });
    }
  };

  const choose = async (groupId: string | undefined) => {
    if (!groupId || busy) return;
    if (!single) {
      Bookmark.getState().setForm({ ...form, folderId: groupId, needUpdate: true });
      confirmed(groupId);
      return popPage();
    }
    setBusy(true);
    const moved = await moveNow(form, groupId);
    setBusy(false);
    if (moved) confirmed(groupId);
  };

  return (
    <div className="folder-page">
      <header className="edit-page__header">
        {single ? (
          <Button size="small" onClick={closeEdit}>
            {tc('qx取消')}
          </Button>
        ) : (
          <IconButton
            label={t('fh返回')}
            icon={<Icon name="icon_chevron_left" />}
            onClick={popPage}
          />
        )}
        <h2 className="edit-page__title">{archived ? t('hfd恢复到') : t('ydd移动到')}</h2>
        <span />
      </header>
      <FolderPicker
        placeholder={t('sshcj搜索或创建')}
        selectedFolderId={archived ? undefined : form.folderId}
        onSelectTreeNode={([groupId]) => void choose(groupId)}
      />
    </div>
  );
}
