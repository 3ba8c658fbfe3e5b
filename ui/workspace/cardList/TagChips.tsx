import { Popover } from 'antd';
import { useLayoutEffect, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { fitChips } from '../../model/cardRules';
import type { CardTag } from '../../model/wire';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { IconButton } from '../../presentation/components/IconButton';
import { Icon } from '../../shell/icons/Icon';

const CHIP_GAP = 4;

function Chip({ tag }: { tag: CardTag }) {
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const target = `/tag?id=${encodeURIComponent(tag.tagID)}`;
  return (
    <button
      type="button"
      className="tag-chip"
      onClick={() => {
        if (`${pathname}${search}` !== target) navigate(target);
      }}
    >
      #{tag.name}
    </button>
  );
}

/**
 * One line of tag chips, measured on a hidden copy: as many as fit, then "+N" with a popover of
 * the rest, then the add-tag button (shown on hover). Clicks here never open the card.
 */
export function TagChips({ tags, onEditTag }: { tags: CardTag[]; onEditTag?: () => void }) {
  const { t } = useTranslation('card');
  const row = useRef<HTMLDivElement>(null);
  const copy = useRef<HTMLDivElement>(null);
  const [shown, setShown] = useState(tags.length);
  const tagKey = tags.map((tag) => `${tag.tagID}:${tag.name}`).join('|');

  useLayoutEffect(() => {
    const measure = () => {
      const hidden = copy.current;
      const line = row.current;
      if (!hidden || !line) return;
      const chips = Array.from(hidden.querySelectorAll<HTMLElement>('[data-chip]'));
      const more = hidden.querySelector<HTMLElement>('[data-more]');
      const add = line.querySelector<HTMLElement>('[data-add]');
      const available = line.clientWidth - (add ? add.offsetWidth + CHIP_GAP : 0);
      const moreWidth = (n: number) => (more ? more.offsetWidth + String(n).length * 7 : 0);
      setShown(
        fitChips(
          chips.map((chip) => chip.offsetWidth),
          CHIP_GAP,
          available,
          moreWidth,
        ),
      );
    };
    measure();
    const observer = new ResizeObserver(measure);
    if (row.current) observer.observe(row.current);
    return () => observer.disconnect();
  }, [tagKey]);

  const rest = tags.slice(shown);
  return (
    <div className="tag-chips" ref={row} onClick={(event) => event.stopPropagation()}>
      <div className="tag-chips__copy" ref={copy} aria-hidden="true">
        {tags.map((tag) => (
          <span key={tag.tagID} className="tag-chip" data-chip>
            #{tag.name}
          </span>
        ))}
        <span className="tag-chip" data-more>
          +
        </span>
      </div>
      {tags.slice(0, shown).map((tag) => (
        <Chip key={tag.tagID} tag={tag} />
      ))}
      {rest.length > 0 && (
        <Popover
          trigger="click"
          overlayStyle={{ maxWidth: 392 }}
          content={
            <div className="tag-chips__rest">
              {rest.map((tag) => (
                <Chip key={tag.tagID} tag={tag} />
              ))}
            </div>
          }
        >
          <button type="button" className="tag-chip tag-chip--more">
            +{rest.length}
          </button>
        </Popover>
      )}
      <IconButton
        className="tag-chips__add"
        data-add
        label={t('tjbq添加标签')}
        icon={<Icon name="icon_plus" size={12} />}
        disabled={!onEditTag}
        onClick={onEditTag}
      />
    </div>
  );
}
