import { useCallback, useEffect, useState } from 'react';
import { isOutlinePinned, setOutlinePinned } from '../model/keys';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { outlineBarWidth, outlineLayout } from './layoutRules';
import { currentSection, type OutlineHeading } from './outlineRules';

interface Props {
  headings: OutlineHeading[];
  scroller: HTMLElement | null;
  page: HTMLElement | null;
  imagesSettled: boolean;
  windowWidth: number;
  articleWidth: number;
}

/** Where the headings sit in the scrolled content, in the order given. */
function headingTops(scroller: HTMLElement, page: HTMLElement, headings: OutlineHeading[]) {
  const base = scroller.getBoundingClientRect().top - scroller.scrollTop;
  return headings.map((heading) => {
    const element = page.querySelector(`[data-vantu-anchor-id="${heading.id}"]`);
    return element ? element.getBoundingClientRect().top - base : 0;
  });
}

/** The headings in the left margin: the current one marked, a click scrolls to it. */
export function Outline({
  headings,
  scroller,
  page,
  imagesSettled,
  windowWidth,
  articleWidth,
}: Props) {
  const { t } = useTranslation('card');
  const [pinned, setPinned] = useState(isOutlinePinned);
  const [hovered, setHovered] = useState(false);
  const [tops, setTops] = useState<number[]>([]);
  const [current, setCurrent] = useState(0);

  const measure = useCallback(() => {
    if (scroller && page) setTops(headingTops(scroller, page, headings));
  }, [scroller, page, headings]);

  // Measured on mount and again once every image has its size.
  useEffect(measure, [measure, imagesSettled, articleWidth]);

  useEffect(() => {
    if (!scroller || tops.length === 0) return;
    const onScroll = () =>
      setCurrent(
        currentSection(tops, scroller.scrollHeight, scroller.scrollTop, window.innerHeight),
      );
    onScroll();
    scroller.addEventListener('scroll', onScroll, { passive: true });
    return () => scroller.removeEventListener('scroll', onScroll);
  }, [scroller, tops]);

  const layout = outlineLayout({
    windowWidth,
    articleWidth,
    headings: headings.length,
    imagesSettled,
  });
  if (!layout || !scroller) return null;
  const showText = layout.showsText && (pinned || hovered);

  const scrollTo = (index: number) => {
    const fresh = page ? headingTops(scroller, page, headings) : tops;
    // 60 px under the reader's top edge, which itself sits under the 30 px title bar.
    scroller.scrollTo({ top: Math.max(0, fresh[index] - 60), behavior: 'smooth' });
  };

  return (
    <nav
      className={`reader-outline${showText ? ' reader-outline--text' : ''}`}
      style={{ width: layout.width }}
      aria-label={t('dg大纲')}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
    >
      {layout.showsText && (
        <button
          type="button"
          className="reader-outline__pin"
          onClick={() => {
            setOutlinePinned(!pinned);
            setPinned(!pinned);
          }}
        >
          {pinned ? t('qxgd取消固定') : t('gd固定')}
        </button>
      )}
      <ol>
        {headings.map((heading, index) => (
          <li key={heading.id} className={index === current ? 'in-view' : undefined}>
            <button
              type="button"
              title={heading.text}
              aria-label={heading.text}
              onClick={() => scrollTo(index)}
              style={{ paddingLeft: showText ? (heading.depth - 1) * 12 : 0 }}
            >
              <span
                className="reader-outline__bar"
                style={{ width: outlineBarWidth(heading.depth) }}
              />
              {showText && <span className="reader-outline__text">{heading.text}</span>}
            </button>
          </li>
        ))}
      </ol>
    </nav>
  );
}
