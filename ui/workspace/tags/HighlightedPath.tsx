import { highlightPath } from '../../model/tagTree';

/** A tag path with the parts a query found in the theme colour (the whole path grey if none). */
export function HighlightedPath({ path, query }: { path: string; query: string }) {
  return (
    <span className="tag-path">
      {highlightPath(path, query).map((piece, index) => (
        <span key={index} className={`tag-path__${piece.tone}`}>
          {piece.text}
        </span>
      ))}
    </span>
  );
}
