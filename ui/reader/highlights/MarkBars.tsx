import { Popover } from 'antd';
import { useState } from 'react';
import type { Mark } from '../../model/wire';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { appEvents } from '../../shell/appEvents';
import { markState, useReaderMarkList } from '../marks/markState';
import { MarkList } from './MarkList';
import { jumpTo } from './MarkPanel';
import { colorOf } from './markRules';
import { Pins, raisePin } from './pins';

/**
 * The collapsed marks panel of a wide window: one thin bar per mark in its colour. A bar scrolls
 * to its mark and opens the mark's card beside it; closing the card saves its note.
 */
export function MarkBars() {
  const { t } = useTranslation(['highlights/all', 'card']);
  const marks = useReaderMarkList();
  const pins = Pins((state) => state.pins);
  const selected = markState((state) => state.selectedMark?.markId ?? null);
  const [open, setOpen] = useState<string | null>(null);
  if (marks.length === 0) return null;
  return (
    <nav className="mark-bars" aria-label={t('bzlb标注列表')}>
      {marks.map((mark) => (
        <Popover
          key={mark.markID}
          trigger="click"
          placement="left"
          open={open === mark.markID}
          onOpenChange={(next) => {
            if (next) return;
            // The note saves when its field loses focus, before the card goes.
            (document.activeElement as HTMLElement | null)?.blur();
            setOpen(null);
          }}
          content={
            <div className="mark-bars__card">
              <MarkList
                dataSource={mark as unknown as Mark}
                onUpdateMark={(key, noteText) =>
                  appEvents.emit('UpdateMarkNote', { key, noteText })
                }
                onDeleteMark={(key) => {
                  setOpen(null);
                  appEvents.emit('RemoveMark', key);
                }}
              />
            </div>
          }
        >
          <button
            type="button"
            className={`mark-bars__bar ${selected === mark.markID ? 'is-selected' : ''}`}
            aria-label={mark.text || t('tp图片')}
            style={{ background: colorOf(mark.colorType) }}
            onClick={() => {
              jumpTo(mark.markID);
              if (pins[mark.markID]) {
                raisePin(mark.markID);
                showToast('info', t('kpyfd卡片已浮动'), { duration: 1 });
                return;
              }
              setOpen(mark.markID);
            }}
          >
            {mark.noteText && <span className="mark-bars__note" aria-hidden="true" />}
          </button>
        </Popover>
      ))}
    </nav>
  );
}
