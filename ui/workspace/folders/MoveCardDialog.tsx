import { Modal } from 'antd';
import { useEffect } from 'react';
import { create } from 'zustand';
import { isSuccess } from '../../client';
import { Bookmark } from '../../model/bookmarkStore';
import { reloadArchiveCounts } from '../../model/cacheRules';
import type { Card } from '../../model/wire';
import { CONFIRM_WIDTH } from '../../presentation/components/ConfirmDialog';
import { tn } from '../../presentation/i18n/translate';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { provideCardDialog } from '../cardDialogs';
import { visibleListRoute } from '../cardList/dragCard';
import { FolderPicker } from './FolderPicker';
import { refreshFolders } from './folderActions';

const moving = create<{ card: Card | null }>()(() => ({ card: null }));

/** Moves a card into the chosen folder; an archived card is restored there. */
async function moveTo(card: Card, groupId: string): Promise<void> {
  const route = visibleListRoute();
  const reply = await Bookmark.getState().update({
    payload: {
      userSearchEngineID: card.userSearchEngineID,
      groupId,
      ...(card.archiving ? { archiving: false } : {}),
    },
    dataSource: card,
    location: { pathname: route.pathname },
    queryParams: route.query,
  });
  if (!isSuccess(reply)) return;
  showToast('success', tn('collection', 'ydcg移动成功'), { duration: 1 });
  void reloadArchiveCounts();
  void refreshFolders();
  moving.setState({ card: null });
}

/** The card menu's Move (and Restore to...): the folder picker in a dialog. */
export function MoveCardDialog() {
  const { t } = useTranslation('collection');
  const card = moving((state) => state.card);
  useEffect(() => provideCardDialog('moveCard', (next) => moving.setState({ card: next })), []);
  return (
    <Modal
      open={card !== null}
      title={t('yd移动')}
      width={CONFIRM_WIDTH}
      centered
      destroyOnHidden
      footer={null}
      onCancel={() => moving.setState({ card: null })}
    >
      {card && (
        <FolderPicker
          placeholder={t('sshcj搜索或创建')}
          selectedFolderId={card.groupId}
          onSelectTreeNode={([groupId]) => void moveTo(card, groupId)}
        />
      )}
    </Modal>
  );
}
