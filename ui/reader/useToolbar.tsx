import { useQuery } from '@tanstack/react-query';
import { useCallback, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { DeleteBookmark, UpdateBookmark, isSuccess, type BookmarkChange } from '../client';
import type { CustomAction } from '../client/customActions';
import { BookmarkType } from '../model/enums';
import { hasContent } from '../model/cardRules';
import { handDomainToSettings } from '../model/keys';
import { reloadArchiveCounts } from '../model/cacheRules';
import { defineAPIListQuery } from '../model/serviceQueries';
import { readSetting } from '../model/settings';
import type { Card } from '../model/wire';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { showToast } from '../presentation/toast/toast';
import { cardDialogs } from '../workspace/cardDialogs';
import { openOutside } from '../workspace/cardList/cardActions';
import type { ToolbarKey } from './cardView';
import { runAction } from './customActionRun';
import { toolbarActions } from './toolbarActions';
import { articleContext } from '../insight/assistant/openAssistant';
import { usePromptMenu } from '../insight/assistant/promptMenu';

interface Args {
  card: Card | null;
  setCard: (card: Card) => void;
  close: () => void;
  onDeleted: () => void;
  pinned: ToolbarKey[];
  setPinned: (keys: ToolbarKey[]) => void;
}

/** The toolbar's actions on the open card and the dialogs they open. */
export function useToolbar({ card, setCard, close, onDeleted, pinned, setPinned }: Args) {
  const { t } = useTranslation('card');
  const navigate = useNavigate();
  const dialogs = cardDialogs();
  const customActions = useQuery({ ...defineAPIListQuery(), enabled: card !== null }).data ?? [];
  const [styleOpen, setStyleOpen] = useState(false);
  const [manager, setManager] = useState<'default' | 'custom' | null>(null);
  const [deleting, setDeleting] = useState(false);
  const assistantMenu = usePromptMenu(
    useCallback(() => (card ? articleContext(card) : {}), [card]),
  );
  const askable =
    card !== null &&
    (card.type === BookmarkType.Website || card.type === BookmarkType.Clip) &&
    hasContent(card);
  const done = (key: string) => showToast('success', t(key), { duration: 1 });

  const change = async (fields: Omit<BookmarkChange, 'userSearchEngineID'>) => {
    if (!card) return false;
    const reply = await UpdateBookmark({ userSearchEngineID: card.userSearchEngineID, ...fields });
    if (!isSuccess(reply)) return false;
    setCard({ ...card, ...fields, ...(reply.data.data ?? {}) } as Card);
    return true;
  };

  const remove = async () => {
    if (!card) return false;
    const reply = await DeleteBookmark(card.userSearchEngineID);
    if (!isSuccess(reply)) return false;
    onDeleted();
    done('ysc已删除');
    close();
    return true;
  };

  const openLink = () => {
    if (card?.targetURL) openOutside(card.targetURL);
  };

  const editCard = dialogs.editCard;
  const editFolder = card && editCard ? () => editCard(card, 'folder') : undefined;

  const actions = card
    ? toolbarActions({
        card,
        t,
        customActions,
        runCustomAction: (action: CustomAction) =>
          void runAction(action.url, card.userSearchEngineID),
        openManager: setManager,
        share: dialogs.shareReading ? () => dialogs.shareReading?.(card) : undefined,
        openLink,
        copy: (form) => dialogs.copyCard?.([card], form),
        exportAs: (form) => dialogs.exportCard?.([card], form),
        toggleStar: async () => {
          const starTarget = !card.starTarget;
          if (await change({ starTarget })) done(starTarget ? 'xb星标' : 'qxxb取消星标');
        },
        edit: editCard ? (step) => editCard(card, step) : undefined,
        openStyle: () => setStyleOpen((open) => !open),
        assistantMenu: askable ? assistantMenu : undefined,
        parsingRule: () => {
          const stop = card.type === BookmarkType.Website && !!card.content;
          handDomainToSettings({
            type: stop ? 'black' : 'white',
            url: encodeURIComponent(card.targetURL),
          });
          // The settings page of this window takes the hand-over.
          navigate('/settings/domain-list');
        },
        archive: async () => {
          if (!(await change({ archiving: true }))) return;
          done('ygd已归档');
          void reloadArchiveCounts();
          close();
        },
        remove: () => {
          if (readSetting('vantu_mute_single_deletion_notification')) void remove();
          else setDeleting(true);
        },
      })
    : [];

  return {
    actions,
    pinned,
    setPinned,
    openLink,
    editFolder,
    styleOpen,
    setStyleOpen,
    manager,
    setManager,
    deleting,
    setDeleting,
    remove,
  };
}

export type ToolbarState = ReturnType<typeof useToolbar>;
