import { Checkbox, Modal } from 'antd';
import { useState } from 'react';
import { markCustomActionNoticeSeen } from '../model/keys';
import { writeSetting } from '../model/settings';
import type { Card } from '../model/wire';
import { CONFIRM_WIDTH, ConfirmDialog } from '../presentation/components/ConfirmDialog';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { StylePanel } from './StylePanel';
import { ToolbarManager } from './ToolbarManager';
import { firstRunNotice } from './customActionRun';
import { useReaderStyle } from './readerStyle';
import type { ToolbarState } from './useToolbar';
import { useWindowWidth } from './useWindowWidth';

/** The style panel and the dialogs the toolbar opens. */
export function ReaderDialogs({ card, toolbar }: { card: Card | null; toolbar: ToolbarState }) {
  const { t } = useTranslation('card');
  const [mute, setMute] = useState(false);
  const [style, setStyle] = useReaderStyle();
  const windowWidth = useWindowWidth();
  const notice = firstRunNotice((state) => state.open);
  if (!card) return null;
  return (
    <>
      {toolbar.styleOpen && (
        <>
          <div className="reader-style-mask" onClick={() => toolbar.setStyleOpen(false)} />
          <StylePanel style={style} onChange={setStyle} windowWidth={windowWidth} />
        </>
      )}
      {toolbar.manager && (
        <ToolbarManager
          open
          initialTab={toolbar.manager}
          actions={toolbar.actions}
          pinned={toolbar.pinned}
          cardId={card.userSearchEngineID}
          onClose={() => toolbar.setManager(null)}
          onPinnedChange={toolbar.setPinned}
        />
      )}
      <ConfirmDialog
        open={toolbar.deleting}
        title={t('sckp删除卡片')}
        confirmText={t('sc删除')}
        danger
        onCancel={() => {
          setMute(false);
          toolbar.setDeleting(false);
        }}
        onConfirm={async () => {
          if (mute) writeSetting('vantu_mute_single_deletion_notification', true);
          return toolbar.remove();
        }}
      >
        <p className="dialog-text">{t('qrsckp确认删除卡片', { title: card.title })}</p>
        <p className="dialog-footnote">
          {t('scdnrjbl30tkzszzjsckhhf删除的内容将保留30天可在设置最近删除中查看或恢复')}
        </p>
        <Checkbox checked={mute} onChange={(event) => setMute(event.target.checked)}>
          {t('bzxw不再询问')}
        </Checkbox>
      </ConfirmDialog>
      <Modal
        open={notice}
        width={CONFIRM_WIDTH}
        title={t('gxnyxlnddygdz恭喜你运行了你的第一个动作')}
        footer={null}
        onCancel={() => {
          markCustomActionNoticeSeen();
          firstRunNotice.setState({ open: false });
        }}
      >
        <p className="dialog-text">{t('rgmyfsrh如果没有发生任何事情')}</p>
      </Modal>
    </>
  );
}
