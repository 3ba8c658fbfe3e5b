import { useEffect, type PointerEvent } from 'react';
import type { Mark } from '../../model/wire';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { appEvents } from '../../shell/appEvents';
import { useReaderMarkList } from '../marks/markState';
import { ReaderIcon } from '../ReaderIcon';
import { MarkList } from './MarkList';
import { clampPin, clearPins, movePin, Pins, raisePin, unpinMark } from './pins';

/** Moves a floating card with the pointer from its header; text is not selected meanwhile. */
function startDrag(event: PointerEvent<HTMLElement>, markId: string) {
  if ((event.target as HTMLElement).closest('button')) return;
  const card = event.currentTarget.closest<HTMLElement>('.pinned-mark');
  const pin = Pins.getState().pins[markId];
  if (!card || !pin) return;
  event.preventDefault();
  const from = { x: event.clientX, y: event.clientY, top: pin.top, left: pin.left };
  const size = { width: card.offsetWidth, height: card.offsetHeight };
  const userSelect = document.body.style.userSelect;
  document.body.style.userSelect = 'none';
  const move = (moved: globalThis.PointerEvent) =>
    movePin(
      markId,
      clampPin(
        { top: from.top + moved.clientY - from.y, left: from.left + moved.clientX - from.x },
        size,
        { width: window.innerWidth, height: window.innerHeight },
      ),
    );
  const end = () => {
    document.body.style.userSelect = userSelect;
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', end);
  };
  window.addEventListener('pointermove', move);
  window.addEventListener('pointerup', end);
}

/** The open article's floating mark cards; they go when the reader closes. */
export function PinnedMarks() {
  const { t } = useTranslation(['highlights/all', 'card']);
  const pins = Pins((state) => state.pins);
  const marks = useReaderMarkList();
  useEffect(() => clearPins, []);
  return (
    <>
      {marks
        .filter((mark) => pins[mark.markID])
        .map((mark) => {
          const pin = pins[mark.markID];
          return (
            <div
              key={mark.markID}
              className="pinned-mark"
              role="dialog"
              aria-label={mark.text || t('tp图片')}
              style={{ top: pin.top, left: pin.left, zIndex: pin.zIndex }}
              onPointerDown={() => raisePin(mark.markID)}
            >
              <MarkList
                dataSource={mark as unknown as Mark}
                onDragHeader={(event) => startDrag(event, mark.markID)}
                headerExtra={
                  <IconButton
                    label={t('qxfd取消浮动')}
                    icon={<ReaderIcon name="close" size={14} />}
                    onClick={() => unpinMark(mark.markID)}
                  />
                }
                onUpdateMark={(key, noteText) =>
                  appEvents.emit('UpdateMarkNote', { key, noteText })
                }
                onDeleteMark={(key) => {
                  unpinMark(key);
                  appEvents.emit('RemoveMark', key);
                }}
              />
            </div>
          );
        })}
    </>
  );
}
