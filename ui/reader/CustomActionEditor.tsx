import { Button, Input, Modal, type InputRef } from 'antd';
import { useRef, useState } from 'react';
import {
  createCustomAction,
  deleteCustomAction,
  updateCustomAction,
  type CustomAction,
} from '../client/customActions';
import { isSuccess } from '../client';
import { IconCoverType } from '../model/enums';
import { CONFIRM_WIDTH, ConfirmDialog } from '../presentation/components/ConfirmDialog';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { PLACEHOLDERS, insertAt, runAction } from './customActionRun';

/** Creates, changes, tries and deletes one URL action. */
export function CustomActionEditor({
  action,
  cardId,
  onClose,
}: {
  action: CustomAction | null;
  cardId: string;
  onClose: () => void;
}) {
  const { t } = useTranslation('card');
  const [name, setName] = useState(action?.name ?? '');
  const [url, setUrl] = useState(action?.url ?? '');
  const [emoji, setEmoji] = useState(action?.coverType === 1 ? (action.coverContent ?? '') : '');
  const [busy, setBusy] = useState(false);
  const [asking, setAsking] = useState(false);
  const urlInput = useRef<InputRef>(null);

  const insert = (text: string) => {
    const field = urlInput.current?.input;
    const start = field?.selectionStart ?? url.length;
    const end = field?.selectionEnd ?? url.length;
    const next = insertAt(url, start, end, text);
    setUrl(next.value);
    requestAnimationFrame(() => {
      field?.focus();
      field?.setSelectionRange(next.caret, next.caret);
    });
  };

  const save = async () => {
    setBusy(true);
    // A new action without an icon sends none; a changed one clears its icon with -1.
    const icon = emoji.trim()
      ? { coverType: IconCoverType.Emoji, coverContent: emoji.trim() }
      : action
        ? { coverType: IconCoverType.Deleted }
        : {};
    const reply = action
      ? await updateCustomAction({ id: action.id, name, url, ...icon })
      : await createCustomAction({ name, url, ...icon });
    setBusy(false);
    if (isSuccess(reply)) onClose();
  };

  return (
    <Modal
      open
      width={CONFIRM_WIDTH}
      title={action ? action.name : t('xjURLdz新建URL动作')}
      onCancel={onClose}
      footer={
        <div className="reader-action-editor__footer">
          {action && (
            <Button danger onClick={() => setAsking(true)}>
              {t('sc删除')}
            </Button>
          )}
          <Button onClick={() => void runAction(url.trim(), cardId)}>{t('yx运行')}</Button>
          <Button
            type="primary"
            loading={busy}
            disabled={!name.trim() || !url.trim()}
            onClick={() => void save()}
          >
            {t('bc保存')}
          </Button>
        </div>
      }
    >
      <div className="reader-action-editor">
        <Input
          className="reader-action-editor__emoji"
          value={emoji}
          maxLength={2}
          aria-label={t('tb图标')}
          placeholder="⚡"
          onChange={(event) => setEmoji(event.target.value)}
        />
        <Input
          value={name}
          placeholder={t('qsrmc请输入名称')}
          onChange={(event) => setName(event.target.value)}
        />
        <Input
          ref={urlInput}
          value={url}
          placeholder={t('qsrbzURLSchemeorURL请输入标准URLScheme或URL')}
          onChange={(event) => setUrl(event.target.value)}
        />
        <div className="reader-action-editor__placeholders">
          {PLACEHOLDERS.map((placeholder) => (
            <button type="button" key={placeholder} onClick={() => insert(placeholder)}>
              {placeholder}
            </button>
          ))}
        </div>
      </div>
      <ConfirmDialog
        open={asking}
        title={t('sc删除')}
        danger
        confirmText={t('sc删除')}
        onCancel={() => setAsking(false)}
        onConfirm={async () => {
          if (!action) return true;
          const reply = await deleteCustomAction(action.id);
          if (isSuccess(reply)) onClose();
          return isSuccess(reply);
        }}
      >
        <p className="dialog-text">{t('qdscdz确定删除动作', { name: action?.name ?? '' })}</p>
      </ConfirmDialog>
    </Modal>
  );
}
