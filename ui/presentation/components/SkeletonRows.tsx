import './components.css';

/** Placeholder rows shaped like the content that is loading, so the layout stays still. */
export function SkeletonRows({
  count,
  variant,
  label,
}: {
  count: number;
  variant: 'tile' | 'row';
  /** Read out to assistive technology while loading. */
  label: string;
}) {
  return (
    <div
      className={`skeleton skeleton--${variant}`}
      role="status"
      aria-label={label}
      aria-busy="true"
    >
      {Array.from({ length: count }, (_, index) => (
        <div key={index} className="skeleton__item" aria-hidden="true">
          <span className="skeleton__line skeleton__line--title" />
          <span className="skeleton__line" />
          <span className="skeleton__line skeleton__line--short" />
        </div>
      ))}
    </div>
  );
}
