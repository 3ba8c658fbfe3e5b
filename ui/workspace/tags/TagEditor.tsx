import { Button, Modal } from 'antd';
import { useEffect, useState } from 'react';
import { create } from 'zustand';
import { Bookmark } from '../../model/bookmarkStore';
import { cardTags, linkedName } from '../../model/conversions';
import type { Card, LinkedName } from '../../model/wire';
import { CONFIRM_WIDTH } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { provideCardDialog } from '../cardDialogs';
import { visibleListRoute } from '../cardList/dragCard';
import { reloadTags } from '../../model/libraryData';
import { TagInput, type ChosenTag } from './TagInput';

/** The tag editor: for one card, or (without a card) for the cards selected in batch mode. */
export const tagEditor = create<{ open: boolean; card: Card | null }>()(() => ({
  open: false,
  card: null,
}));

export const openTagEditor = (card: Card | null) => tagEditor.setState({ open: true, card });

const chipsOf = (card: Card): ChosenTag[] =>
  cardTags(card).map((tag) => ({ key: tag.tagID, title: tag.name ?? '' }));

const linkedNames = (tags: readonly ChosenTag[]) =>
  tags.map((tag) => linkedName(tag.title)).filter((name): name is LinkedName => !!name);

/** Whether the chosen set differs from the card's: another count, or other keys. */
export function tagsChanged(before: readonly ChosenTag[], after: readonly ChosenTag[]): boolean {
  const keys = new Set(before.map((tag) => tag.key));
  return before.length !== after.length || after.some((tag) => !keys.has(tag.key));
}

function SingleEditor({ card, onDone }: { card: Card; onDone: () => void }) {
  const { t } = useTranslation('tag');
  const [chosen, setChosen] = useState(() => chipsOf(card));
  const [busy, setBusy] = useState(false);
  const changed = tagsChanged(chipsOf(card), chosen);
  const confirm = async () => {
    setBusy(true);
    const route = visibleListRoute();
    await Bookmark.getState().updateV3({
      payload: { userSearchEngineID: card.userSearchEngineID, linkedTagNames: linkedNames(chosen) },
      dataSource: card,
      location: { pathname: route.pathname },
      queryParams: route.query,
    });
    await reloadTags();
    setBusy(false);
    onDone();
  };
  return (
    <EditorFrame canConfirm={changed} busy={busy} onConfirm={confirm} onClose={onDone}>
      <TagInput value={chosen} onChange={setChosen} label={t('bjbq编辑标签')} />
    </EditorFrame>
  );
}

function BatchEditor({ onDone }: { onDone: () => void }) {
  const { t } = useTranslation('tag');
  const cards = Bookmark((state) => state.batchBookmarks);
  const [removing, setRemoving] = useState<Set<string>>(new Set());
  const [added, setAdded] = useState<ChosenTag[]>([]);
  const [busy, setBusy] = useState(false);
  const existing = new Map<string, string>();
  cards.forEach((card) => cardTags(card).forEach((tag) => existing.set(tag.tagID, tag.name ?? '')));
  const confirm = async () => {
    setBusy(true);
    await Bookmark.getState().batchUpdateTags({
      cardIds: cards.map((card) => card.userSearchEngineID),
      deleteTagIds: [...removing],
      addLinkedTagNames: linkedNames(added),
      route: visibleListRoute(),
    });
    await reloadTags();
    setBusy(false);
    onDone();
  };
  return (
    <EditorFrame
      canConfirm={removing.size > 0 || added.length > 0}
      busy={busy}
      onConfirm={confirm}
      onClose={onDone}
    >
      {existing.size > 0 && (
        <>
          <div className="tag-editor__heading">{t('djycyybq点击移除已有标签')}</div>
          <div className="tag-editor__chips">
            {[...existing].map(([id, path]) => (
              <button
                key={id}
                type="button"
                aria-pressed={removing.has(id)}
                className={`tag-chip ${removing.has(id) ? 'is-removed' : ''}`}
                onClick={() => {
                  const next = new Set(removing);
                  if (!next.delete(id)) next.add(id);
                  setRemoving(next);
                }}
              >
                {path}
              </button>
            ))}
          </div>
        </>
      )}
      <div className="tag-editor__heading">{t('pltjbq批量添加标签')}</div>
      <TagInput
        value={added}
        onChange={setAdded}
        autoFocus={false}
        label={t('pltjbq批量添加标签')}
      />
    </EditorFrame>
  );
}

function EditorFrame({
  canConfirm,
  busy,
  onConfirm,
  onClose,
  children,
}: {
  canConfirm: boolean;
  busy: boolean;
  onConfirm: () => Promise<void>;
  onClose: () => void;
  children: React.ReactNode;
}) {
  const { t } = useTranslation('tag');
  return (
    <Modal
      open
      width={CONFIRM_WIDTH}
      centered
      closable={false}
      footer={null}
      onCancel={onClose}
      title={
        <div className="tag-editor__header">
          <Button type="text" size="small" onClick={onClose}>
            {t('gb关闭')}
          </Button>
          <span>{t('bjbq编辑标签')}</span>
          <Button
            type="primary"
            size="small"
            disabled={!canConfirm}
            loading={busy}
            onClick={() => void onConfirm()}
          >
            {t('qr确认')}
          </Button>
        </div>
      }
    >
      <div className="tag-editor">{children}</div>
    </Modal>
  );
}

/** The tag editor dialog; registers itself as the card menu's "Tag". */
export function TagEditor() {
  const { open, card } = tagEditor();
  useEffect(() => provideCardDialog('editTags', openTagEditor), []);
  if (!open) return null;
  const close = () => tagEditor.setState({ open: false, card: null });
  return card ? (
    <SingleEditor key={card.userSearchEngineID} card={card} onDone={close} />
  ) : (
    <BatchEditor onDone={close} />
  );
}
