import { Button, Input } from 'antd';
import { useState } from 'react';
import { useLocation } from 'react-router-dom';
import { getFileUrl } from '../../client';
import { Bookmark, type BookmarkForm } from '../../model/bookmarkStore';
import { BookmarkType } from '../../model/enums';
import { useLibraryFolders } from '../../model/libraryData';
import { ArchiveList, BookmarkList } from '../../model/listStores';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { Icon } from '../../shell/icons/Icon';
import { deleteCard } from '../cardList/cardActions';
import { visibleListRoute } from '../cardList/dragCard';
import { newTagKey, TagInput, type ChosenTag } from '../tags/TagInput';
import { closeEdit, saveForm } from './editActions';
import { folderLabel, openedFromArchive, pushPage, setSingleRoute } from './editForm';

const TYPE_LABEL: Partial<Record<number, string>> = {
  [BookmarkType.Note]: 'sj速记',
  [BookmarkType.Image]: 'tp图片',
  [BookmarkType.Audio]: 'yp音频',
  [BookmarkType.Video]: 'sp视频',
  [BookmarkType.File]: 'wj文件',
};

const change = (form: BookmarkForm, patch: Partial<BookmarkForm>) =>
  Bookmark.getState().setForm({ ...form, ...patch, needUpdate: true });

/** The delete button: a first click asks, a second deletes; leaving it asks again. */
function DeleteButton({ form }: { form: BookmarkForm }) {
  const { t } = useTranslation('card');
  const [asking, setAsking] = useState(false);
  const [busy, setBusy] = useState(false);
  const press = async () => {
    if (!asking) return setAsking(true);
    if (busy) return;
    setBusy(true);
    const deleted = await deleteCard(form.bookmark, visibleListRoute());
    setBusy(false);
    if (deleted) closeEdit();
  };
  return asking ? (
    <Button
      danger
      size="small"
      loading={busy}
      onBlur={() => setAsking(false)}
      onClick={() => void press()}
    >
      {t('qrsc确认删除')}
    </Button>
  ) : (
    <IconButton
      label={t('sc删除')}
      icon={<Icon name="icon_menu_delete" />}
      onClick={() => void press()}
    />
  );
}

function AddressLine({ form }: { form: BookmarkForm }) {
  const { t } = useTranslation('card');
  const { type, targetURL } = form;
  const linked = type === BookmarkType.Website || (type === BookmarkType.Clip && targetURL);
  const text =
    type === BookmarkType.Website
      ? targetURL
      : type === BookmarkType.Clip
        ? targetURL || t('pd片段')
        : t(TYPE_LABEL[type] ?? 'wj文件');
  const copy = async () => {
    await navigator.clipboard.writeText(targetURL);
    showToast('success', t('yfz已复制'), { duration: 1 });
  };
  return (
    <div className="edit-home__address">
      <span className="edit-home__url" title={text}>
        {text}
      </span>
      {linked && (
        <button type="button" className="edit-home__copy" onClick={() => void copy()}>
          {t('fzlj复制链接')}
        </button>
      )}
    </div>
  );
}

function FolderLine({ form, disabled }: { form: BookmarkForm; disabled: boolean }) {
  const { t } = useTranslation('card');
  const folders = useLibraryFolders().folderList;
  const label = folderLabel(folders, form.folderId);
  const text =
    label.kind === 'none'
      ? t('xzwjj选择文件夹')
      : label.kind === 'unknown'
        ? t('wfl未分类')
        : label.text;
  return (
    <button
      type="button"
      className="edit-home__folder"
      disabled={disabled}
      onClick={() => pushPage('folder')}
    >
      <Icon name="icon_folder" />
      <span>{text}</span>
    </button>
  );
}

/** The home page of the edit dialog: "Edit Info". */
export function EditHome({
  form,
  chosen,
  onChosen,
  suggestedTags,
  afterSave,
}: {
  form: BookmarkForm;
  chosen: ChosenTag[];
  onChosen: (tags: ChosenTag[]) => void;
  suggestedTags: string[];
  afterSave: () => void;
}) {
  const { t, tc } = useTranslation('card');
  const { pathname } = useLocation();
  const libraryArchived = BookmarkList((state) => state.archiveEnabled);
  const archiveTab = ArchiveList((state) => state.isGlobalSearch);
  const fromArchive = openedFromArchive(pathname, libraryArchived, archiveTab);
  const archived = Boolean(form.bookmark.archiving);
  const memo = form.type === BookmarkType.Note;
  const [saving, setSaving] = useState(false);

  const save = async (archiving: boolean) => {
    if (saving) return;
    setSaving(true);
    await saveForm(form, chosen, archiving);
    setSaving(false);
    afterSave();
  };
  const chooseSuggestion = (name: string) => {
    if (chosen.some((tag) => tag.title === name)) return;
    onChosen([...chosen, { key: newTagKey(), title: name }]);
    Bookmark.getState().setForm({ ...form, needUpdate: true });
  };
  const coverSrc =
    form.cover?.src ||
    (form.cover?.key ? getFileUrl({ key: form.cover.key, type: 'bookmarkCover' }) : '');

  return (
    <div className="edit-home">
      <header className="edit-page__header">
        <DeleteButton form={form} />
        <h2 className="edit-page__title">{t('bjxx编辑信息')}</h2>
        <span className="edit-page__actions">
          {archived ? (
            <IconButton
              label={t('hfd恢复到')}
              icon={<Icon name="icon_menu_restore" />}
              onClick={() => setSingleRoute('folder')}
            />
          ) : (
            <IconButton
              label={form.needUpdate ? t('bcbgd保存并归档') : t('gd归档')}
              icon={<Icon name="icon_archive" />}
              onClick={() => void save(true)}
            />
          )}
          <IconButton
            label={t('bjxb标记星标')}
            aria-pressed={form.starTarget}
            active={form.starTarget}
            className={form.starTarget ? 'edit-home__star is-starred' : 'edit-home__star'}
            icon={<Icon name={form.starTarget ? 'icon_star_filled' : 'icon_star'} />}
            onClick={() => change(form, { starTarget: !form.starTarget })}
          />
        </span>
      </header>
      <AddressLine form={form} />
      {!memo && (
        <Input
          aria-label={t('bt标题')}
          placeholder={t('bt标题')}
          value={form.title}
          onChange={(event) => change(form, { title: event.target.value })}
          onPressEnter={() => void save(fromArchive)}
        />
      )}
      <Input.TextArea
        className="edit-home__text"
        aria-label={memo ? t('bjsj编辑速记') : t('srms输入描述')}
        placeholder={memo ? t('bjsj编辑速记') : t('srms输入描述')}
        value={memo ? form.content : form.description}
        onChange={(event) =>
          change(form, memo ? { content: event.target.value } : { description: event.target.value })
        }
      />
      <button type="button" className="edit-home__cover" onClick={() => pushPage('cover')}>
        {coverSrc ? (
          <img src={coverSrc} alt={t('fmt封面图')} />
        ) : (
          <>
            <Icon name="icon_picture" size={20} />
            <span>{t('fmt封面图')}</span>
          </>
        )}
      </button>
      <FolderLine form={form} disabled={archived || fromArchive} />
      {suggestedTags.length > 0 && (
        <div className="edit-home__suggested">
          <span>{t('tjbq推荐标签')}</span>
          {suggestedTags.map((name) => {
            const picked = chosen.some((tag) => tag.title === name);
            return (
              <button
                key={name}
                type="button"
                className={picked ? 'edit-home__chip is-chosen' : 'edit-home__chip'}
                aria-pressed={picked}
                onClick={() => chooseSuggestion(name)}
              >
                {name}
              </button>
            );
          })}
        </div>
      )}
      <TagInput
        value={chosen}
        onChange={(tags) => {
          onChosen(tags);
          Bookmark.getState().setForm({ ...form, needUpdate: true });
        }}
        autoFocus={false}
        label={t('bq标签')}
      />
      <footer className="edit-page__footer">
        <Button onClick={closeEdit}>{tc('qx取消')}</Button>
        <Button type="primary" loading={saving} onClick={() => void save(fromArchive)}>
          {t('bc保存')}
        </Button>
      </footer>
    </div>
  );
}
