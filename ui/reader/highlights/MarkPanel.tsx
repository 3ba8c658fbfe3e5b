import { Button, Dropdown, Input, Modal } from 'antd';
import { useRef, useState } from 'react';
import { exportMarksFile, exportMarksText, isSuccess, updateMark } from '../../client';
import type { MarkColorType, MarkSourceType } from '../../model/enums';
import type { Card, Mark } from '../../model/wire';
import { toMenuItems } from '../../presentation/components/actionMenu';
import { EmptyState } from '../../presentation/components/EmptyState';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { appEvents } from '../../shell/appEvents';
import { useReaderMarkList, type ReaderMark } from '../marks/markState';
import { saveBlob } from '../saveFile';
import { MarkList } from './MarkList';
import { colorItems, copyExportItems, shareMarkItem } from './markMenu';
import { colorOf, marksPlainText, markScrollTop } from './markRules';
import { floatPlace, pinMark, Pins, raisePin, unpinMark } from './pins';

const NAMESPACES = ['highlights/all', 'card'] as const;
const PULSE_MS = 1000;

const asMark = (mark: ReaderMark) => mark as unknown as Mark;

let pulseTimers: number[] = [];

/** Scrolls the reader to a mark and makes its spans pulse; a newer pulse cancels an older one. */
export function jumpTo(markId: string) {
  const scroller = document.getElementById('vantu-reader');
  const spans = [...document.querySelectorAll<HTMLElement>('span[data-mark-id]')].filter(
    (span) => span.getAttribute('data-mark-id') === markId,
  );
  if (!scroller || spans.length === 0) return;
  const p =
    spans[0].getBoundingClientRect().top -
    scroller.getBoundingClientRect().top +
    scroller.scrollTop;
  scroller.scrollTo({
    top: Math.max(0, markScrollTop(p, scroller.clientHeight)),
    behavior: 'smooth',
  });
  pulseTimers.forEach((timer) => window.clearTimeout(timer));
  document
    .querySelectorAll('.is-mark-pulse')
    .forEach((span) => span.classList.remove('is-mark-pulse'));
  pulseTimers = [
    window.setTimeout(() => spans.forEach((span) => span.classList.add('is-mark-pulse')), 100),
    window.setTimeout(
      () => spans.forEach((span) => span.classList.remove('is-mark-pulse')),
      100 + PULSE_MS,
    ),
  ];
}

async function recolor(mark: ReaderMark, colorType: number) {
  appEvents.emit('UpdateMarkColor', { markID: mark.markID, colorType, source: 'markList' });
  await updateMark({
    markID: mark.markID,
    colorType: colorType as MarkColorType,
    sourceType: mark.sourceType as MarkSourceType,
  }).catch(() => undefined);
}

/** The footer's copy and export of every mark of the card. */
function PanelFooter({ card, marks }: { card: Card; marks: ReaderMark[] }) {
  const { t } = useTranslation(NAMESPACES);
  const [generated, setGenerated] = useState<string | null>(null);
  const ids = marks.map((mark) => mark.markID);
  const toClipboard = async (text: string) => {
    try {
      await navigator.clipboard.writeText(text);
      showToast('success', t('yfz已复制'), { duration: 1 });
    } catch {
      // The clipboard refused: the text is shown to copy by hand.
      setGenerated(text);
    }
  };
  const copy = async (type: 'text' | 'md' | 'html') => {
    if (type === 'text') return toClipboard(marksPlainText(marks));
    const reply = await exportMarksText(ids, type).catch(() => undefined);
    const text = reply && isSuccess(reply) ? reply.data.data : undefined;
    if (typeof text === 'string') await toClipboard(text);
    else showToast('error', t('fzsb复制失败'), { duration: 1 });
  };
  const exportAll = async (type: 'md' | 'html' | 'pdf') => {
    const key = 'export-card-marks';
    showToast('loading', t('zzdc正在导出'), { key });
    const reply = await exportMarksFile(ids, type, true).catch(() => undefined);
    const blob = reply?.data;
    const saved = blob instanceof Blob && !blob.type.includes('json');
    if (saved) saveBlob(blob, `Annotation-${[...card.title].slice(0, 20).join('')}.zip`);
    showToast(saved ? 'success' : 'error', t(saved ? 'ydc已导出' : 'dcsb导出失败'), {
      key,
      duration: 1,
    });
  };
  const none = marks.length === 0;
  return (
    <footer className="mark-panel__footer">
      <Dropdown
        disabled={none}
        trigger={['click']}
        menu={{
          items: toMenuItems([
            { label: t('fzwcwb复制为纯文本'), onAction: () => void copy('text') },
            { label: t('fzwmd复制为Markdown'), onAction: () => void copy('md') },
            { label: t('fzwhtml复制为HTML'), onAction: () => void copy('html') },
          ]),
        }}
      >
        <Button disabled={none}>{t('fzqbbzw复制全部标注为')}</Button>
      </Dropdown>
      <Dropdown
        disabled={none}
        trigger={['click']}
        menu={{
          items: toMenuItems([
            { label: t('dcwmd导出为Markdown'), onAction: () => void exportAll('md') },
            { label: t('dcwhtml导出为HTML'), onAction: () => void exportAll('html') },
            { label: t('dcwpdf导出为PDF'), onAction: () => void exportAll('pdf') },
          ]),
        }}
      >
        <Button disabled={none}>{t('dcqbbzw导出全部标注为')}</Button>
      </Dropdown>
      <Modal
        open={generated !== null}
        title={t('nryscl内容已生成')}
        width={480}
        centered
        onCancel={() => setGenerated(null)}
        footer={
          <Button type="primary" onClick={() => void toClipboard(generated ?? '')}>
            {t('fz复制')}
          </Button>
        }
      >
        <Input.TextArea readOnly value={generated ?? ''} autoSize={{ minRows: 6, maxRows: 16 }} />
      </Modal>
    </footer>
  );
}

/** The reader's marks panel: the open card's marks in reading order, each editable in place. */
export function MarkPanel({ card }: { card: Card }) {
  const { t } = useTranslation(NAMESPACES);
  const marks = useReaderMarkList();
  const pins = Pins((state) => state.pins);
  const panel = useRef<HTMLElement>(null);
  return (
    <aside className="mark-panel" ref={panel} aria-label={t('bzlb标注列表')}>
      <div className="mark-panel__list">
        {marks.length === 0 ? (
          <EmptyState
            text={t('wbz无标注')}
            action={<p className="mark-panel__hint">{t('xznrbz选择内容标注')}</p>}
          />
        ) : (
          marks.map((mark) => {
            const { copyLinks, copy, exportItem } = copyExportItems(
              t,
              () => [asMark(mark)],
              card.title,
            );
            return (
              <div
                key={mark.markID}
                className={`mark-panel__item ${pins[mark.markID] ? 'is-pinned' : ''}`}
                onClick={(event) => {
                  if ((event.target as HTMLElement).closest('button, textarea, .ant-dropdown'))
                    return;
                  if (pins[mark.markID]) {
                    raisePin(mark.markID);
                    showToast('info', t('kpyfd卡片已浮动'), { duration: 1 });
                    return;
                  }
                  jumpTo(mark.markID);
                }}
              >
                <MarkList
                  dataSource={asMark(mark)}
                  menuItems={[copyLinks, copy, exportItem, shareMarkItem(t, asMark(mark))]}
                  headerExtra={
                    <>
                      <Dropdown
                        trigger={['click']}
                        menu={{ items: toMenuItems(colorItems(t, (c) => void recolor(mark, c))) }}
                      >
                        <button
                          type="button"
                          className="mark-panel__color"
                          aria-label={t('ghys更换颜色')}
                          style={{ background: colorOf(mark.colorType) }}
                        />
                      </Dropdown>
                      <Button
                        size="small"
                        type="text"
                        onClick={(event) => {
                          if (pins[mark.markID]) {
                            unpinMark(mark.markID);
                            return;
                          }
                          const card = (event.currentTarget as HTMLElement).closest(
                            '.mark-panel__item',
                          );
                          if (card)
                            pinMark(mark.markID, floatPlace(card.getBoundingClientRect(), true));
                        }}
                      >
                        {pins[mark.markID] ? t('qxfd取消浮动') : t('fd浮动')}
                      </Button>
                    </>
                  }
                  onUpdateMark={(key, noteText) =>
                    appEvents.emit('UpdateMarkNote', { key, noteText })
                  }
                  onDeleteMark={(key) => appEvents.emit('RemoveMark', key)}
                />
              </div>
            );
          })
        )}
      </div>
      <PanelFooter card={card} marks={marks} />
    </aside>
  );
}
