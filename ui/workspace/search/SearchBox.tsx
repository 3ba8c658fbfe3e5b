import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useLocation, useSearchParams } from 'react-router-dom';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { SEARCH_BOX_ID } from '../../shell/keyboard/windowKeys';
import { Icon } from '../../shell/icons/Icon';
import { searchBox, setBoxText, setPanelOpen } from './searchActions';
import { isTagMode, nextBoxText, SEARCH_MAX_LENGTH, tagFilterText } from './searchText';
import { SearchPanel } from './SearchPanel';
import { TagFinder } from './TagFinder';
import './search.css';

const PANEL_MAX_HEIGHT = 630;
const PANEL_BOTTOM_GAP = 30;

/** The panel's height limit: down to 30 px above the window's bottom, at most 630 px. */
function usePanelHeight(anchor: HTMLElement | null): number {
  const [height, setHeight] = useState(PANEL_MAX_HEIGHT);
  useEffect(() => {
    if (!anchor) return;
    const measure = () => {
      const top = anchor.getBoundingClientRect().bottom + 10;
      setHeight(Math.min(PANEL_MAX_HEIGHT, window.innerHeight - top - PANEL_BOTTOM_GAP));
    };
    measure();
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, [anchor]);
  return height;
}

/** The route's search shown in the box: the keyword, or a tag filter's paths in tag mode. */
function useRouteText(): void {
  const { pathname } = useLocation();
  const [params] = useSearchParams();
  const q = params.get('q') ?? '';
  const onSearch = pathname.startsWith('/search');
  const onTagFilter = pathname.startsWith('/tagfilter');
  useEffect(() => {
    if (onSearch) setBoxText(q);
    else if (onTagFilter) setBoxText(tagFilterText(q));
    else setBoxText('');
  }, [onSearch, onTagFilter, q]);
}

/** The header's search box and the panel that drops from it. */
export function SearchBox() {
  const { t } = useTranslation('card');
  const text = searchBox((state) => state.text);
  const open = searchBox((state) => state.headerSearchActive);
  const tagMode = isTagMode(text);
  const input = useRef<HTMLInputElement>(null);
  const [frame, setFrame] = useState<HTMLDivElement | null>(null);
  const panelKeys = useRef<((event: KeyboardEvent) => boolean) | null>(null);
  const height = usePanelHeight(frame);
  useRouteText();

  // A press outside the box and the panel closes the panel (in tag mode too).
  useEffect(() => {
    if (!open || !frame) return;
    const outside = (event: Event) => {
      if (!frame.contains(event.target as Node)) setPanelOpen(false);
    };
    document.addEventListener('mousedown', outside);
    document.addEventListener('touchstart', outside);
    return () => {
      document.removeEventListener('mousedown', outside);
      document.removeEventListener('touchstart', outside);
    };
  }, [open, frame]);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape' && !tagMode) {
      setPanelOpen(false);
      input.current?.blur();
      return;
    }
    if (!open) {
      if (event.key === 'ArrowDown') setPanelOpen(true);
      return;
    }
    if (panelKeys.current?.(event)) event.preventDefault();
  };

  return (
    <div className="search-box" ref={setFrame}>
      <label className="search-box__field">
        <Icon name="icon_search" className="search-box__glyph" />
        <input
          ref={input}
          id={SEARCH_BOX_ID}
          type="text"
          role="combobox"
          aria-expanded={open}
          aria-label={t('ss搜索')}
          autoComplete="off"
          spellCheck={false}
          maxLength={SEARCH_MAX_LENGTH}
          placeholder={`${t('ss搜索')} (Ctrl B)`}
          value={text}
          onChange={(event) => setBoxText(nextBoxText(text, event.target.value))}
          onFocus={() => setPanelOpen(true)}
          onBlur={() => {
            if (!isTagMode(searchBox.getState().text)) setPanelOpen(false);
          }}
          onKeyDown={onKeyDown}
        />
        {text && (
          <button
            type="button"
            className="search-box__clear"
            aria-label={t('qk清空')}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => {
              setBoxText('');
              input.current?.focus();
            }}
          >
            <Icon name="icon_close" />
          </button>
        )}
      </label>
      {open && (
        <div className="search-panel" style={{ maxHeight: height }}>
          {tagMode ? (
            <TagFinder keyRef={panelKeys} focusBox={() => input.current?.focus()} />
          ) : (
            <SearchPanel keyRef={panelKeys} height={height} />
          )}
        </div>
      )}
    </div>
  );
}
