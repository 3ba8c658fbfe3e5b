import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { NavLink, useLocation, useNavigate } from 'react-router-dom';
import { getFileUrl } from '../../client';
import { latestMarkedQuery, markCountQuery } from '../../model/libraryQueries';
import type { Card } from '../../model/wire';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { TypeIcon } from '../../workspace/cardList/BookmarkCard';

function RecentCard({ card }: { card: Card }) {
  const { t } = useTranslation('highlights/all');
  const navigate = useNavigate();
  const location = useLocation();
  const [coverFailed, setCoverFailed] = useState(false);
  return (
    <li>
      <button
        type="button"
        className="recent-marked"
        onClick={() =>
          navigate(`/card?id=${encodeURIComponent(card.userSearchEngineID)}&aside=open`, {
            state: { background: location },
          })
        }
      >
        <span className="recent-marked__text">
          <span className="recent-marked__title">{card.title}</span>
          {card.description && (
            <span className="recent-marked__description">{card.description}</span>
          )}
          <span className="recent-marked__meta">
            <TypeIcon card={card} size={14} />
            {t('gbz个标注', { count: card.markCount ?? 0 })}
          </span>
        </span>
        {card.cover && !coverFailed && (
          <img
            className="recent-marked__cover"
            src={getFileUrl({ key: card.cover, type: 'bookmarkCover' })}
            alt=""
            onError={() => setCoverFailed(true)}
          />
        )}
      </button>
    </li>
  );
}

const NO_CARDS: Card[] = [];

/** The highlights page's side navigation: every annotation with its total, and recent cards. */
export function HighlightsSidebar() {
  const { t } = useTranslation('highlights/all');
  const { pathname } = useLocation();
  const allCount = useQuery(markCountQuery()).data ?? 0;
  const latest = useQuery(latestMarkedQuery()).data ?? NO_CARDS;
  return (
    <nav className="library-sidebar highlights-sidebar" aria-label={t('bzlb标注列表')}>
      <NavLink
        to="/highlights/all"
        className={`library-sidebar__row ${pathname === '/highlights/all' ? 'is-active' : ''}`}
      >
        <Icon name="icon_mark" size={16} />
        <span className="library-sidebar__label">{t('qbbz全部标注')}</span>
        <span className="library-sidebar__count">{allCount > 0 ? allCount : ''}</span>
      </NavLink>
      <h3 className="library-sidebar__heading">{t('zjbz最近标注')}</h3>
      <ul className="recent-marked__list">
        {latest.map((card) => (
          <RecentCard key={card.userSearchEngineID} card={card} />
        ))}
      </ul>
    </nav>
  );
}
