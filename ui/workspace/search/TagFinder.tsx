import { useQuery } from '@tanstack/react-query';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate, useSearchParams } from 'react-router-dom';
import { recentTagsQuery, tagsQuery } from '../../model/libraryQueries';
import { searchTagPaths, tagTree, visibleTags, type TagNode } from '../../model/tagTree';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { HighlightedPath } from '../tags/HighlightedPath';
import { tagView } from '../tags/tagActions';
import { stepRow } from './panelRows';
import { runTagSearch, searchBox, setBoxText } from './searchActions';
import { chooseTagPath, tagTerms } from './searchText';

type Entry = { kind: 'run' } | { kind: 'tag'; node: TagNode; section: string };

/** Tag mode's panel: the tags a term finds, or the recent tags and the tree to choose from. */
export function TagFinder({
  keyRef,
  focusBox,
}: {
  keyRef: { current: ((event: React.KeyboardEvent) => boolean) | null };
  focusBox: () => void;
}) {
  const { t } = useTranslation(['card', 'tag']);
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [params] = useSearchParams();
  const text = searchBox((state) => state.text);
  const tags = useQuery(tagsQuery()).data?.tagList;
  const recent = useQuery(recentTagsQuery()).data;
  const sort = tagView((state) => state.tagSortType);
  const expanded = tagView((state) => state.expanded);
  const nodes = useMemo(() => tagTree(tags ?? [], sort), [tags, sort]);
  const { paths, term } = tagTerms(text);
  const wanted = term.trim();
  const [active, setActive] = useState(0);
  const body = useRef<HTMLDivElement>(null);

  const entries: Entry[] = useMemo(() => {
    const typed = new Set(paths);
    const fresh = (node: TagNode) => !typed.has(node.path);
    if (wanted) {
      return [
        { kind: 'run' as const },
        ...searchTagPaths(nodes, wanted)
          .filter(fresh)
          .map((node) => ({ kind: 'tag' as const, node, section: '' })),
      ];
    }
    const recentIds = new Set((recent ?? []).map((tag) => tag.tagID));
    return [
      ...nodes
        .filter((node) => recentIds.has(node.tag.tagID) && fresh(node))
        .map((node) => ({ kind: 'tag' as const, node, section: t('zjsy最近使用') })),
      ...visibleTags(nodes, expanded ?? [])
        .filter(fresh)
        .map((node) => ({ kind: 'tag' as const, node, section: t('qbbq全部标签') })),
    ];
    // `paths` is rebuilt from the text on every render; the text is the real input.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [nodes, recent, expanded, wanted, text, t]);

  useEffect(() => setActive(0), [text]);
  useEffect(() => {
    body.current?.querySelector(`[data-row="${active}"]`)?.scrollIntoView?.({ block: 'nearest' });
  }, [active]);

  const choose = (node: TagNode) => {
    setBoxText(chooseTagPath(text, node.path));
    focusBox();
  };
  const activate = (entry: Entry | undefined) => {
    if (!entry) return;
    if (entry.kind === 'run') runTagSearch(text, navigate, pathname, params.get('navi'));
    else choose(entry.node);
  };
  keyRef.current = (event) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      setActive((now) => stepRow(now, entries.length, event.key === 'ArrowDown' ? 1 : -1));
      return true;
    }
    if (event.key === 'Enter') {
      activate(entries[active]);
      return true;
    }
    return false;
  };

  const count = (text.match(/#/g) ?? []).length;
  let lastSection: string | undefined;
  return (
    <div className="search-panel__rows" ref={body} role="listbox" aria-label={t('bq标签')}>
      {entries.map((entry, index) => {
        const section = entry.kind === 'tag' ? entry.section : '';
        const heading = section && section !== lastSection ? section : null;
        lastSection = section;
        return (
          <div key={entry.kind === 'run' ? 'run' : `${section}-${entry.node.tag.tagID}`}>
            {heading && <div className="search-panel__section">{heading}</div>}
            <div
              role="option"
              aria-selected={index === active}
              data-row={index}
              className={index === active ? 'search-row is-active' : 'search-row'}
              style={
                entry.kind === 'tag' && !wanted
                  ? { paddingLeft: 12 + entry.node.depth * 16 }
                  : undefined
              }
              onMouseDown={(event) => event.preventDefault()}
              onMouseEnter={() => setActive(index)}
              onClick={() => activate(entry)}
            >
              <Icon name={entry.kind === 'run' ? 'icon_search' : 'icon_nav_tag'} size={20} />
              <span className="search-row__title">
                {entry.kind === 'run' ? (
                  count > 1 ? (
                    t('gbqjs个标签检索', { count })
                  ) : (
                    t('jsbq检索标签', { tag: wanted })
                  )
                ) : wanted ? (
                  <HighlightedPath path={entry.node.path} query={wanted} />
                ) : (
                  entry.node.tag.name
                )}
              </span>
            </div>
          </div>
        );
      })}
    </div>
  );
}
