import { AddMenu } from '../../workspace/add/AddMenu';
import { useLocation } from 'react-router-dom';
import { HighlightsHeader } from '../../reader/highlights/HighlightsHeader';
import { ListHeader } from '../../workspace/cardList/ListHeader';
import { SearchBox } from '../../workspace/search/SearchBox';
import { ScreenPlaceholder } from '../ScreenPlaceholder';

/** Search and the add button above, the list's title or batch bar below. */
export function Header({ cardList = false }: { cardList?: boolean }) {
  const marks = useLocation().pathname.startsWith('/highlights');
  return (
    <header className="workspace-header">
      <div className="workspace-header__upper">
        <SearchBox />
        <AddMenu />
      </div>
      <div className="workspace-header__lower">
        {cardList ? (
          <ListHeader />
        ) : marks ? (
          <HighlightsHeader />
        ) : (
          <ScreenPlaceholder screen="lbbt列表标题" />
        )}
      </div>
    </header>
  );
}
