import { Button } from 'antd';
import { useEffect, useState } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { TagInput, type ChosenTag } from '../../workspace/tags/TagInput';
import { SettingDialog } from '../blocks/SettingDialog';
import { SettingDialogStore } from '../blocks/settingDialogStore';

/** Whose default tags the dialog edits, and the tags it opens with. */
export interface DefaultTagsState {
  target: 'mail' | 'bookmarklet';
  tags: ChosenTag[];
}

/** "Add default tag": a tag input whose confirm hands the chosen tags to their owner. */
export function DefaultTagsDialog({
  onConfirm,
}: {
  onConfirm: (target: DefaultTagsState['target'], tags: ChosenTag[]) => Promise<void> | void;
}) {
  const { t } = useTranslation('settings/extensions');
  const open = SettingDialogStore((store) => store.active.DefaultTags);
  const state = SettingDialogStore((store) => store.state) as DefaultTagsState | undefined;
  const loading = SettingDialogStore((store) => store.confirmLoading);
  const [tags, setTags] = useState<ChosenTag[]>([]);

  useEffect(() => {
    if (open) setTags(state?.tags ?? []);
  }, [open, state]);

  const close = () => SettingDialogStore.getState().setInActive('DefaultTags');
  const confirm = async () => {
    if (!state) return;
    const store = SettingDialogStore.getState();
    store.setConfirmLoading(true);
    try {
      await onConfirm(state.target, tags);
      close();
    } finally {
      store.setConfirmLoading(false);
    }
  };

  return (
    <SettingDialog
      dialogKey="DefaultTags"
      title={t('tjmrbq添加默认标签')}
      width={392}
      footer={
        <div className="setting-dialog__footer">
          <Button onClick={close}>{t('gb关闭')}</Button>
          <Button type="primary" loading={loading} onClick={() => void confirm()}>
            {t('qr确认')}
          </Button>
        </div>
      }
    >
      <TagInput
        value={tags}
        onChange={(next) => setTags(next)}
        label={t('mrbq默认标签')}
        panelDirection="bottom"
      />
    </SettingDialog>
  );
}
