import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import './blocks.css';

export interface SectionTab {
  key: string;
  title: ReactNode;
  content: ReactNode;
}

/**
 * A settings section with tabs: a row of titles over one content area. The selected title is
 * underlined by a bar that slides to it and takes its width.
 */
export function SectionTabCard({
  tabs,
  activeKey,
  onChange,
  label,
}: {
  tabs: readonly SectionTab[];
  /** Given by a page that chooses the tab itself (a hand-over); otherwise the card keeps it. */
  activeKey?: string;
  onChange?: (key: string) => void;
  /** The tab list's accessible name. */
  label: string;
}) {
  const [ownKey, setOwnKey] = useState(tabs[0]?.key);
  const selected = activeKey ?? ownKey;
  const titles = useRef(new Map<string, HTMLButtonElement>());
  const [bar, setBar] = useState({ left: 0, width: 0 });

  useLayoutEffect(() => {
    const title = selected ? titles.current.get(selected) : undefined;
    if (title) setBar({ left: title.offsetLeft, width: title.offsetWidth });
  }, [selected, tabs]);

  const choose = (key: string) => {
    setOwnKey(key);
    onChange?.(key);
  };
  const current = tabs.find((tab) => tab.key === selected);
  return (
    <section className="section-card section-tab-card">
      <div className="section-tab-card__tabs" role="tablist" aria-label={label}>
        {tabs.map((tab) => (
          <button
            key={tab.key}
            ref={(node) => {
              if (node) titles.current.set(tab.key, node);
              else titles.current.delete(tab.key);
            }}
            type="button"
            role="tab"
            aria-selected={tab.key === selected}
            className="section-tab-card__tab"
            onClick={() => choose(tab.key)}
          >
            {tab.title}
          </button>
        ))}
        <span
          className="section-tab-card__bar"
          aria-hidden="true"
          style={{ transform: `translateX(${bar.left}px)`, width: bar.width }}
        />
      </div>
      <div className="section-card__content" role="tabpanel">
        {current?.content}
      </div>
    </section>
  );
}
