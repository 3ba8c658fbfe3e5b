import { Switch } from 'antd';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { ReaderIcon } from '../ReaderIcon';
import { placeTooltip, type Box, type Placement } from './tooltipPlacement';

/** The five highlight colours, by colour type 1–5. */
export const SWATCHES = [
  { colorType: 1, color: '#FFD845', label: 'hs黄色' },
  { colorType: 2, color: '#A1EB7D', label: 'ls绿色' },
  { colorType: 3, color: '#A3C8FF', label: 'ls蓝色' },
  { colorType: 4, color: '#FFADC4', label: 'fs粉色' },
  { colorType: 5, color: '#CDB5FF', label: 'zs紫色' },
] as const;

export interface TooltipActions {
  onColor: (colorType: number) => void;
  onMarkOrRemove: () => void;
  onNote: () => void;
  onCopy: () => void;
  onZoom?: () => void;
  onOpenLink?: () => void;
  onDislike?: () => void;
  /** Floats the selected mark's card next to the tooltip, whose box it is given. */
  onFloat?: (tooltip: DOMRect) => void;
  /** Opens the assistant's prompt menu below the tooltip, whose box it is given. */
  onAskAI?: (tooltip: DOMRect) => void;
  /** Opens the share sheet of the selected mark. */
  onShare?: () => void;
  onAutoMark: (enabled: boolean) => void;
}

interface Props extends TooltipActions {
  target: Box;
  /** The first colour takes the focus, for a selection made with the keyboard. */
  takeFocus: boolean;
  /** A mark of the user's is selected: the first button removes it. */
  removes: boolean;
  ghost: boolean;
  colorType: number;
  autoMark: boolean;
}

// Buttons keep the article's selection: pressing one must not clear what it acts on.
const keepSelection = (event: React.MouseEvent) => event.preventDefault();

/** The colours and actions over a selection, a picture or a mark. */
export function MarkTooltip(props: Props) {
  const { t } = useTranslation(['card', 'highlights/all']);
  const box = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<Placement | null>(null);
  const [configOpen, setConfigOpen] = useState(false);
  const { target } = props;

  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    setPlace(
      placeTooltip(
        target,
        { width: element.offsetWidth, height: element.offsetHeight },
        { width: window.innerWidth, height: window.innerHeight, scrollY: window.scrollY },
      ),
    );
  }, [target]);

  // Once placed: a hidden tooltip cannot take the focus.
  const placed = place !== null;
  useEffect(() => {
    if (props.takeFocus && placed) box.current?.querySelector<HTMLElement>('.mark-swatch')?.focus();
  }, [props.takeFocus, placed]);

  return (
    <div
      ref={box}
      role="toolbar"
      aria-label={t('gl高亮')}
      className={`mark-tooltip${place?.below ? ' is-below' : ''}`}
      style={place ? { top: place.top, left: place.left } : { visibility: 'hidden' }}
      onMouseDown={keepSelection}
    >
      <div className="mark-color-menu">
        {SWATCHES.map((swatch) => (
          <button
            key={swatch.colorType}
            type="button"
            className="mark-swatch"
            aria-label={t(swatch.label)}
            title={t(swatch.label)}
            aria-pressed={props.colorType === swatch.colorType}
            style={{ background: swatch.color }}
            onClick={() => props.onColor(swatch.colorType)}
          />
        ))}
      </div>
      {props.ghost && (
        <div className="mark-tooltip__ghost">
          <span>{t('yhgl幽灵高亮')}</span>
          {props.onDislike && (
            <button type="button" onClick={props.onDislike}>
              {t('bxh不喜欢')}
            </button>
          )}
        </div>
      )}
      <div className="mark-tooltip__row">
        <IconButton
          label={props.removes ? t('ycgl移除高亮') : t('gl高亮')}
          icon={<ReaderIcon name={props.removes ? 'delete' : 'highlight'} size={20} />}
          onClick={props.onMarkOrRemove}
        />
        <IconButton
          label={t('bj笔记')}
          icon={<ReaderIcon name="note" size={20} />}
          onClick={props.onNote}
        />
        <IconButton
          label={t('fz复制')}
          icon={<ReaderIcon name="copy" size={20} />}
          onClick={props.onCopy}
        />
        {props.onZoom && (
          <IconButton
            label={t('fdtp放大图片')}
            icon={<ReaderIcon name="zoom" size={20} />}
            onClick={props.onZoom}
          />
        )}
        {props.onFloat && (
          <IconButton
            label={t('fd浮动')}
            icon={<ReaderIcon name="pin" size={20} />}
            onClick={() => box.current && props.onFloat?.(box.current.getBoundingClientRect())}
          />
        )}
        {props.onAskAI && (
          <IconButton
            label={t('reader/assistant$wAI问AI')}
            icon={<ReaderIcon name="assistant" size={20} />}
            onClick={() => box.current && props.onAskAI?.(box.current.getBoundingClientRect())}
          />
        )}
        {props.onShare && (
          <IconButton
            label={t('fxyd分享阅读')}
            icon={<ReaderIcon name="share" size={20} />}
            onClick={props.onShare}
          />
        )}
        {props.onOpenLink && (
          <IconButton
            label={t('dklj打开链接')}
            icon={<ReaderIcon name="link" size={20} />}
            onClick={props.onOpenLink}
          />
        )}
        <IconButton
          label={t('gd更多')}
          icon={<ReaderIcon name="more" size={20} />}
          aria-expanded={configOpen}
          onClick={() => setConfigOpen((open) => !open)}
        />
      </div>
      {configOpen && (
        <label className="mark-tooltip__config">
          <span>{t('zdgl自动高亮')}</span>
          <Switch size="small" checked={props.autoMark} onChange={props.onAutoMark} />
        </label>
      )}
    </div>
  );
}
