import { Button } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { getFileUrl } from '../../client';
import { Bookmark, type BookmarkForm } from '../../model/bookmarkStore';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { Icon } from '../../shell/icons/Icon';
import { popPage } from './editForm';
import { storeCover, type CoverChoice } from './coverStore';

const shown = (choice: CoverChoice) =>
  choice.file || choice.src
    ? choice.src
    : getFileUrl({ key: choice.key ?? '', type: 'bookmarkCover' });

/** The cover page: the chosen image, the page's own images, or an upload. */
export function CoverPage({
  form,
  covers,
  onCovers,
}: {
  form: BookmarkForm;
  covers: CoverChoice[];
  onCovers: (covers: CoverChoice[]) => void;
}) {
  const { t, tc } = useTranslation('card');
  const [selected, setSelected] = useState<CoverChoice | null>(
    form.cover ? { key: form.cover.key || undefined, src: form.cover.src } : null,
  );
  const [percent, setPercent] = useState<number | null>(null);
  const running = useRef<AbortController | null>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const uploading = percent !== null;

  // A local preview lives as long as it is shown.
  const preview = selected?.file ? selected.src : '';
  useEffect(() => () => (preview ? URL.revokeObjectURL(preview) : undefined), [preview]);
  useEffect(() => () => running.current?.abort(), []);

  const confirm = async () => {
    if (uploading) return;
    if (!selected) {
      Bookmark.getState().setForm({ ...form, cover: undefined, needUpdate: true });
      return popPage();
    }
    const controller = new AbortController();
    running.current = controller;
    setPercent(0);
    try {
      const cover = await storeCover(selected, setPercent, controller.signal);
      if (!selected.file && !selected.key) {
        onCovers(
          covers.map((item) => (item.src === selected.src ? { ...item, key: cover.key } : item)),
        );
      }
      Bookmark.getState().setForm({ ...form, cover, needUpdate: true });
      popPage();
    } catch {
      // A failed or cancelled upload keeps the page and the selection.
      if (!controller.signal.aborted) showToast('error', t('bcsbj保存失败句'), { duration: 1 });
    } finally {
      running.current = null;
      setPercent(null);
    }
  };

  return (
    <div className="cover-page">
      <header className="edit-page__header">
        <IconButton
          label={t('fh返回')}
          icon={<Icon name="icon_chevron_left" />}
          onClick={() => !uploading && popPage()}
        />
        <h2 className="edit-page__title">{t('fmt封面图')}</h2>
        <Button type="primary" size="small" loading={uploading} onClick={() => void confirm()}>
          {t('qr确认')}
        </Button>
      </header>
      <section className="cover-page__selected">
        <div className="cover-page__label">
          {uploading ? (
            <>
              {t('zzsc正在上传')}
              <button
                type="button"
                className="cover-page__cancel"
                onClick={() => running.current?.abort()}
              >
                {tc('qx取消')}
              </button>
            </>
          ) : selected ? (
            t('yxtp已选图片')
          ) : (
            t('fmt封面图')
          )}
        </div>
        {selected && (
          <div className="cover-page__image">
            <img src={shown(selected)} alt={t('yxtp已选图片')} />
            {uploading && (
              <div className="cover-page__veil" style={{ height: `${100 - (percent ?? 0)}%` }} />
            )}
            {!uploading && (
              <IconButton
                className="cover-page__remove"
                label={t('ycfm移除封面')}
                icon={<Icon name="icon_close" />}
                onClick={() => setSelected(null)}
              />
            )}
          </div>
        )}
      </section>
      <div className="cover-page__sources">
        <span>{t('cwynrzxz从网页内容中选择')}</span>
        <button
          type="button"
          className="cover-page__upload"
          onClick={() => chooser.current?.click()}
        >
          {t('hsc或上传')}
        </button>
        <input
          ref={chooser}
          type="file"
          hidden
          accept=".jpg,.jpeg,.png,.bmp,.webp"
          onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (file && !uploading) setSelected({ file, src: URL.createObjectURL(file) });
          }}
        />
      </div>
      {covers.length === 0 ? (
        <p className="cover-page__none">{t('zwkytp暂无可用图片')}</p>
      ) : (
        <div className="cover-page__grid">
          {covers.map((cover) => (
            <button
              key={cover.src || cover.key}
              type="button"
              className={
                selected?.src === cover.src ? 'cover-page__tile is-selected' : 'cover-page__tile'
              }
              onClick={() => !uploading && setSelected(cover)}
            >
              <img
                src={shown(cover)}
                alt=""
                onError={() => onCovers(covers.filter((item) => item !== cover))}
              />
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
