import { useEffect, useLayoutEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { openOutside } from '../workspace/cardList/cardActions';
import type { Mark } from '../model/wire';
import { canExpand, prepareMedia, reserveHeights, whenImagesSettle } from './articleMedia';
import { ArticleContent } from './marks/ArticleContent';
import { sanitizeArticle } from './sanitize';

interface Props {
  html: string;
  cardId: string;
  /** The assistant can be asked about passages of this card. */
  askAI?: boolean;
  /** The card's stored marks, drawn over the article. */
  marks: readonly Mark[];
  /** Changes whenever the column's size or type changes, so images are laid out again. */
  layoutKey: string;
  /** The parsed text under a media block starts folded unless the card has text marks. */
  mediaTextOpen: boolean;
  onImagesSettled: () => void;
  onContentShown: (root: HTMLElement) => void;
  onOpenImage: (src: string) => void;
  onDownload: () => void;
}

interface ExpandButton {
  src: string;
  top: number;
  left: number;
}

const BUTTON_SIZE = 28;

/** The article's HTML, made inert, with its images, media and file blocks made to work. */
export function ArticleView(props: Props) {
  const { html, layoutKey, mediaTextOpen, onImagesSettled, onContentShown } = props;
  const { t } = useTranslation('card');
  const root = useRef<HTMLDivElement>(null);
  const [expand, setExpand] = useState<ExpandButton | null>(null);
  const [page, setPage] = useState<HTMLDivElement | null>(null);
  const safe = useMemo(() => sanitizeArticle(html), [html]);
  const settledRef = useRef(onImagesSettled);
  const shownRef = useRef(onContentShown);
  useEffect(() => {
    settledRef.current = onImagesSettled;
    shownRef.current = onContentShown;
  });

  useLayoutEffect(() => {
    const page = root.current;
    if (!page) return;
    prepareMedia(page);
    page.querySelectorAll<HTMLElement>('.reader-media-result').forEach((block) => {
      block.classList.toggle('is-folded', !mediaTextOpen);
    });
    shownRef.current(page);
    setPage(page);
    let live = true;
    void whenImagesSettle(page).then(() => live && settledRef.current());
    return () => {
      live = false;
    };
  }, [safe, mediaTextOpen]);

  useLayoutEffect(() => {
    if (root.current) reserveHeights(root.current);
  }, [layoutKey]);

  const onOver = (event: MouseEvent) => {
    const target = event.target;
    if (!(target instanceof HTMLImageElement) || !canExpand(target) || !root.current) return;
    const box = target.getBoundingClientRect();
    const frame = root.current.getBoundingClientRect();
    setExpand({
      src: target.currentSrc || target.src,
      top: box.top - frame.top + 12,
      left: Math.min(box.right, frame.right) - frame.left - 12 - BUTTON_SIZE,
    });
  };

  const onOut = (event: MouseEvent) => {
    const next = event.relatedTarget;
    if (
      event.target instanceof HTMLImageElement &&
      !(next instanceof Element && next.closest('.reader-image-expand'))
    ) {
      setExpand(null);
    }
  };

  const onClick = (event: MouseEvent) => {
    const target = event.target instanceof Element ? event.target : null;
    if (!target || !root.current) return;
    const header = target.closest('.reader-media-result-header');
    if (header) {
      const block = header.closest('.reader-media-result');
      block?.classList.toggle('is-folded');
      const label = header.querySelector('.reader-media-result-label');
      if (label && block) {
        label.textContent = t(
          block.classList.contains('is-folded') ? 'xsjxwb显示解析文本' : 'ycjxwb隐藏解析文本',
        );
      }
      return;
    }
    if (target.closest('.reader-file-btn-download')) {
      event.preventDefault();
      props.onDownload();
      return;
    }
    const link = target.closest('a[href]');
    if (!link) return;
    // Links leave through the system browser; the reader window never navigates away.
    event.preventDefault();
    // Releasing a selection made inside a link marks words, it does not follow the link.
    if (!(window.getSelection()?.isCollapsed ?? true)) return;
    const href = link.getAttribute('href') ?? '';
    if (href.startsWith('#')) {
      const id = decodeURIComponent(href.slice(1));
      root.current
        .querySelector(`[id="${CSS.escape(id)}"], [name="${CSS.escape(id)}"]`)
        ?.scrollIntoView({ behavior: 'smooth' });
      return;
    }
    const address = (link as HTMLAnchorElement).href;
    if (/^(https?|mailto|tel):/i.test(address)) openOutside(address);
  };

  return (
    <div className="reader-article" onMouseOver={onOver} onMouseOut={onOut}>
      <div
        ref={root}
        className="reader-page"
        onClick={onClick}
        // Forms in a saved page must not send anything anywhere.
        onSubmit={(event) => event.preventDefault()}
        dangerouslySetInnerHTML={{ __html: safe }}
      />
      {page && (
        <ArticleContent
          root={page}
          contentKey={safe}
          cardId={props.cardId}
          marks={props.marks}
          askAI={props.askAI}
        />
      )}
      {expand && (
        <button
          type="button"
          className="reader-image-expand"
          aria-label={t('fdtp放大图片')}
          title={t('fdtp放大图片')}
          style={{ top: expand.top, left: expand.left }}
          onMouseLeave={() => setExpand(null)}
          onClick={() => {
            props.onOpenImage(expand.src);
            setExpand(null);
          }}
        >
          <svg
            width="14"
            height="14"
            viewBox="0 0 24 24"
            fill="none"
            stroke="currentColor"
            strokeWidth="2"
            aria-hidden="true"
          >
            <path d="M14 4h6v6M10 20H4v-6M20 4l-7 7M4 20l7-7" />
          </svg>
        </button>
      )}
    </div>
  );
}
