import { Button, Checkbox, Modal } from 'antd';
import { useState } from 'react';
import { environment } from '../../client';
import { ConfirmDialog, CONFIRM_WIDTH } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import {
  acknowledgeNotice,
  confirmDelete,
  listDialogs,
  openMany,
  openOutside,
} from './cardActions';

function DeleteCardDialog() {
  const { t } = useTranslation('card');
  const deleting = listDialogs((state) => state.deleting);
  const [mute, setMute] = useState(false);
  return (
    <ConfirmDialog
      open={deleting !== null}
      title={t('sckp删除卡片')}
      confirmText={t('sc删除')}
      danger
      onConfirm={async () => {
        // The dialog closes itself through the store when the card is gone.
        await confirmDelete(mute);
        return false;
      }}
      onCancel={() => {
        setMute(false);
        listDialogs.setState({ deleting: null });
      }}
    >
      <p className="dialog-text">
        {t('qdyscskp确定要删除卡片', { title: deleting?.card.title ?? '' })}
      </p>
      <p className="dialog-footnote">
        {t('scdnrjbl30tkzszzjsckhhf删除的内容将保留30天可在设置最近删除中查看或恢复')}
      </p>
      <Checkbox checked={mute} onChange={(event) => setMute(event.target.checked)}>
        {t('bzxw不再询问')}
      </Checkbox>
    </ConfirmDialog>
  );
}

function PopupNotice() {
  const { t } = useTranslation('card');
  const open = listDialogs((state) => state.notice);
  return (
    <Modal
      open={open}
      title={t('ts提示')}
      width={CONFIRM_WIDTH}
      centered
      onCancel={() => listDialogs.setState({ notice: false })}
      footer={[
        <Button key="tutorial" onClick={() => openOutside(environment.helpURL)}>
          {t('jc教程')}
        </Button>,
        <Button key="ok" type="primary" onClick={acknowledgeNotice}>
          {t('bztx不再提醒')}
        </Button>,
      ]}
    >
      <p className="dialog-text">{t('rgwfdkdgbqy如果无法打开多个标签页')}</p>
    </Modal>
  );
}

function ManyTabsConfirm() {
  const { t } = useTranslation('card');
  const many = listDialogs((state) => state.many);
  return (
    <ConfirmDialog
      open={many !== null}
      title={t('ts提示')}
      confirmText={t('qr确认')}
      onConfirm={() => {
        if (many) openMany(many.cards, many.form);
        return true;
      }}
      onCancel={() => listDialogs.setState({ many: null })}
    >
      <p className="dialog-text">{t('jyd将要打开', { count: many?.cards.length ?? 0 })}</p>
    </ConfirmDialog>
  );
}

/** The list's dialogs; each opens on its own flag. */
export function ListDialogs() {
  return (
    <>
      <DeleteCardDialog />
      <PopupNotice />
      <ManyTabsConfirm />
    </>
  );
}
