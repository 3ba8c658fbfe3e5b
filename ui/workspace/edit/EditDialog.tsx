import { Modal } from 'antd';
import { useEffect, useState } from 'react';
import { getBookmarkSuggestCovers, getBookmarkSuggestTags, isSuccess } from '../../client';
import { Bookmark, type BookmarkForm } from '../../model/bookmarkStore';
import { cardTags } from '../../model/conversions';
import { BookmarkType } from '../../model/enums';
import { CONFIRM_WIDTH } from '../../presentation/components/ConfirmDialog';
import { provideCardDialog } from '../cardDialogs';
import type { ChosenTag } from '../tags/TagInput';
import { CoverPage } from './CoverPage';
import { closeEdit } from './editActions';
import { editPages, setSingleRoute } from './editForm';
import { EditHome } from './EditHome';
import { FolderPage } from './FolderPage';
import type { CoverChoice } from './coverStore';
import './edit.css';

const chipsOf = (form: BookmarkForm): ChosenTag[] =>
  cardTags(form.bookmark).map((tag) => ({ key: tag.tagID, title: tag.name ?? '' }));

// The suggestion replies are lists of addresses or of records naming one.
const coverOf = (item: unknown): CoverChoice | undefined => {
  if (typeof item === 'string') return { src: item };
  if (typeof item !== 'object' || item === null) return undefined;
  const record = item as { src?: unknown; url?: unknown; key?: unknown };
  const src =
    typeof record.src === 'string' ? record.src : typeof record.url === 'string' ? record.url : '';
  const key = typeof record.key === 'string' ? record.key : undefined;
  return src || key ? { src, key } : undefined;
};
const tagNameOf = (item: unknown) =>
  typeof item === 'string'
    ? item
    : typeof item === 'object' &&
        item !== null &&
        typeof (item as { name?: unknown }).name === 'string'
      ? (item as { name: string }).name
      : '';

/** Cover and tag suggestions of the card being edited (links, clips and memos). */
function useSuggestions(form: BookmarkForm | null) {
  const [covers, setCovers] = useState<CoverChoice[]>([]);
  const [tags, setTags] = useState<string[]>([]);
  const id = form?.bookmark.userSearchEngineID;
  const type = form?.type;
  useEffect(() => {
    setCovers([]);
    setTags([]);
    if (!id || type === undefined) return;
    const suggests =
      type === BookmarkType.Website || type === BookmarkType.Clip || type === BookmarkType.Note;
    if (!suggests) return;
    let live = true;
    void (async () => {
      const coverReply = await getBookmarkSuggestCovers(id);
      if (!live) return;
      if (isSuccess(coverReply)) {
        setCovers((coverReply.data.data ?? []).map(coverOf).filter((c): c is CoverChoice => !!c));
      }
      const tagReply = await getBookmarkSuggestTags(id);
      if (live && isSuccess(tagReply)) {
        setTags((tagReply.data.data ?? []).map(tagNameOf).filter(Boolean));
      }
    })();
    return () => {
      live = false;
    };
  }, [id, type]);
  return { covers, setCovers, tags };
}

/** The edit dialog of one card: its info, and the cover and folder pages it slides to. */
export function EditDialog() {
  const form = Bookmark((state) => state.form);
  const page = editPages((state) => state.pageKey);
  const action = editPages((state) => state.pageAction);
  const suggestions = useSuggestions(form);
  const [chosen, setChosen] = useState<ChosenTag[]>([]);
  const cardId = form?.bookmark.userSearchEngineID;

  useEffect(
    () =>
      provideCardDialog('editCard', (card, step) => {
        Bookmark.getState().onEdit(card);
        if (step === 'folder') setSingleRoute('folder');
      }),
    [],
  );
  // The chosen tags start from the card's each time the dialog opens on a card.
  useEffect(() => {
    const current = Bookmark.getState().form;
    setChosen(current ? chipsOf(current) : []);
  }, [cardId]);

  const resetTags = () => {
    const current = Bookmark.getState().form;
    if (current) setChosen(chipsOf(current));
  };

  return (
    <Modal
      open={form !== null}
      width={CONFIRM_WIDTH}
      centered
      closable={false}
      maskClosable={false}
      footer={null}
      destroyOnHidden
      onCancel={closeEdit}
      className="edit-dialog"
    >
      {form && (
        <div key={page} className={`edit-page edit-page--${action}`}>
          {page === 'home' && (
            <EditHome
              form={form}
              chosen={chosen}
              onChosen={setChosen}
              suggestedTags={suggestions.tags}
              afterSave={resetTags}
            />
          )}
          {page === 'cover' && (
            <CoverPage form={form} covers={suggestions.covers} onCovers={suggestions.setCovers} />
          )}
          {page === 'folder' && <FolderPage form={form} />}
        </div>
      )}
    </Modal>
  );
}
