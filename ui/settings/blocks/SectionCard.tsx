import type { ReactNode } from 'react';
import './blocks.css';

/** The frame of every settings section: a title, an optional subtitle, and its content. */
export function SectionCard({
  title,
  subtitle,
  extra,
  children,
}: {
  title: ReactNode;
  subtitle?: ReactNode;
  /** Controls at the right end of the title row. */
  extra?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <section className="section-card">
      <header className="section-card__header">
        <div>
          <h2 className="section-card__title">{title}</h2>
          {subtitle && <p className="section-card__subtitle">{subtitle}</p>}
        </div>
        {extra}
      </header>
      {children !== undefined && <div className="section-card__content">{children}</div>}
    </section>
  );
}

/** A settings page: its sections one under another, scrolled as one. */
export function SettingsPage({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="settings-page" role="region" aria-label={label}>
      <div className="settings-page__column">{children}</div>
    </div>
  );
}
