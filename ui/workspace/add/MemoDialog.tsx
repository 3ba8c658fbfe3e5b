import { Button, Input, Modal } from 'antd';
import { useEffect, useState } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { removeToast, showToast } from '../../presentation/toast/toast';
import { addDialogs, closeAddDialog, saveNewCard } from './addActions';
import { MEMO_LIMIT, memoSavable } from './addRules';

const MEMO_WIDTH = 460;
const TOO_LONG_TOAST = 'memo-too-long';

/** "New Memo": a growing text area; leaving with text asks once more before discarding. */
export function MemoDialog() {
  const { t, tc } = useTranslation('card');
  const open = addDialogs((state) => state.modal === 'AddNote');
  const [text, setText] = useState('');
  const [discarding, setDiscarding] = useState(false);
  const [saving, setSaving] = useState(false);
  const tooLong = text.length > MEMO_LIMIT;

  // The warning shows once when the text grows too long and stays until it is short again.
  useEffect(() => {
    if (tooLong)
      showToast('warning', t('qsrsy3000z请输入少于3000字'), { key: TOO_LONG_TOAST, duration: 0 });
    else removeToast(TOO_LONG_TOAST);
  }, [tooLong, t]);

  const close = () => {
    setText('');
    setDiscarding(false);
    removeToast(TOO_LONG_TOAST);
    closeAddDialog();
  };
  const leave = () => {
    if (text === '' || discarding) close();
    else setDiscarding(true);
  };
  const save = async () => {
    if (!memoSavable(text) || saving) return;
    setSaving(true);
    await saveNewCard({ type: 2, content: text });
    setSaving(false);
    close();
  };
  return (
    <Modal
      open={open}
      title={t('xjsj新建速记')}
      width={MEMO_WIDTH}
      centered
      destroyOnHidden
      keyboard={false}
      maskClosable={false}
      onCancel={leave}
      footer={[
        <Button key="cancel" danger={discarding} onClick={leave}>
          {discarding ? t('fqbj放弃编辑') : tc('qx取消')}
        </Button>,
        <Button
          key="done"
          type="primary"
          loading={saving}
          disabled={!memoSavable(text)}
          onClick={() => void save()}
        >
          {t('wc完成')}
        </Button>,
      ]}
    >
      <Input.TextArea
        autoFocus
        aria-label={t('xjsj新建速记')}
        placeholder={t('xjsjzw新建速记占位')}
        autoSize={{ minRows: 6, maxRows: 23 }}
        style={{ maxHeight: 510 }}
        value={text}
        onFocus={() => setDiscarding(false)}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.stopPropagation();
            leave();
          }
        }}
      />
    </Modal>
  );
}
