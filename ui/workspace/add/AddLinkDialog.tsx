import { Button, Input, Modal } from 'antd';
import { useState } from 'react';
import { CONFIRM_WIDTH } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { addDialogs, closeAddDialog, saveNewCard } from './addActions';
import { linkFromText, linkTitle } from './addRules';

/** "Add Link": one field; Save sends the first address found in it. */
export function AddLinkDialog() {
  const { t, tc } = useTranslation('card');
  const open = addDialogs((state) => state.modal === 'AddLink');
  const [text, setText] = useState('');
  const url = linkFromText(text);
  const close = () => {
    setText('');
    closeAddDialog();
  };
  const save = () => {
    if (!url) return;
    close();
    void saveNewCard({
      type: 0,
      title: linkTitle(url, t('wyqz网页前缀')),
      targetURL: url,
      needRefreshTitle: true,
    });
  };
  return (
    <Modal
      open={open}
      title={t('tjlj添加链接')}
      width={CONFIRM_WIDTH}
      centered
      destroyOnHidden
      onCancel={close}
      footer={[
        <Button key="cancel" onClick={close}>
          {tc('qx取消')}
        </Button>,
        <Button key="save" type="primary" disabled={!url} onClick={save}>
          {t('bc保存')}
        </Button>,
      ]}
    >
      <Input
        autoFocus
        aria-label={t('srURL输入URL')}
        placeholder={t('srURL输入URL')}
        value={text}
        onChange={(event) => setText(event.target.value)}
        onPressEnter={save}
      />
    </Modal>
  );
}
