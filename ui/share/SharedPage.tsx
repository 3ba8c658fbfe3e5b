import { useQuery } from '@tanstack/react-query';
import { Button, Grid, Spin, Tooltip } from 'antd';
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import { Link, useNavigate, useParams } from 'react-router-dom';
import { AddBookmarkFromShare, environment, isSuccess, readToken } from '../client';
import { sourceLabel } from '../model/cardRules';
import { toMarkRecord } from '../model/conversions';
import { addSavedShareName, readSavedShareNames } from '../model/keys';
import { sharePageQuery, userInfoQuery } from '../model/serviceQueries';
import type { Card, Mark } from '../model/wire';
import { EmptyState } from '../presentation/components/EmptyState';
import { formatCardTime } from '../presentation/dates';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { createVantuHighlighter } from '../reader/highlighter/highlighter';
import { sanitizeArticle } from '../reader/sanitize';
import { signInAddress } from '../shell/gate/sessionGate';
import { Icon } from '../shell/icons/Icon';
import { markBarColor } from './shareRules';
import '../reader/reader.css';
import './share.css';

interface SharePage {
  author?: string;
  shareTime?: string;
  searchEngine?: Card & { marks?: Record<string, unknown>[] };
  mark?: {
    type?: number;
    text?: string;
    url?: string;
    noteText?: string | null;
    searchEngine?: Card;
  };
}

const MIN_SAVING_MS = 1000;

/** "/share/:id": a shared card with the sharer's marks, or one shared mark, read-only. */
export default function SharedPage() {
  const { t } = useTranslation('share');
  const name = useParams().id ?? '';
  const navigate = useNavigate();
  const narrow = !Grid.useBreakpoint().md;
  const signedIn = Boolean(readToken());
  const page = useQuery(sharePageQuery(name));
  const user = useQuery({ ...userInfoQuery(), enabled: signedIn });
  const data = (page.data ?? null) as SharePage | null;
  const card = data?.searchEngine ?? data?.mark?.searchEngine;
  const [saved, setSaved] = useState(() => readSavedShareNames().includes(name));
  const [saving, setSaving] = useState(false);
  const [marksOpen, setMarksOpen] = useState(true);

  useLayoutEffect(() => {
    document.title = card?.title ? `${card.title} - Vantu` : 'Vantu';
  }, [card?.title]);

  const save = async () => {
    if (!signedIn) {
      navigate(signInAddress(window.location.href));
      return;
    }
    if (saved || saving) return;
    setSaving(true);
    const started = Date.now();
    const reply = await AddBookmarkFromShare(name).catch(() => undefined);
    await new Promise((resolve) =>
      setTimeout(resolve, Math.max(0, started + MIN_SAVING_MS - Date.now())),
    );
    setSaving(false);
    if (reply && isSuccess(reply)) {
      addSavedShareName(name);
      setSaved(true);
    }
  };

  const wireMarks = data?.searchEngine?.marks;
  const marks = useMemo(
    () => (wireMarks ?? []).map((mark) => toMarkRecord(mark, 'reader')),
    [wireMarks],
  );
  const viewer = (user.data as { nickName?: string } | undefined)?.nickName;
  const saveLabel = saved ? t('ybc已保存') : narrow ? t('bc保存') : t('bcdwdvt保存到我的Vantu');

  return (
    <div className="shared-page">
      <header className="shared-page__header">
        <Link to="/" aria-label="Vantu">
          <Icon name="icon_logo" />
        </Link>
        <span className="shared-page__meta">
          {data?.author} · {t('fxy分享于')} {data?.shareTime ? formatCardTime(data.shareTime) : ''}
        </span>
        <Tooltip title={t('jbbdnr举报不当内容', { address: environment.helpURL })}>
          <span tabIndex={0} aria-label={t('jbbdnr举报不当内容', { address: environment.helpURL })}>
            <Icon name="icon_help" />
          </span>
        </Tooltip>
        {marks.length > 0 && (
          <>
            {viewer && <span className="shared-page__viewer">{viewer}</span>}
            <Button onClick={() => setMarksOpen((open) => !open)}>
              {marksOpen ? t('sq收起') : t('zk展开')}
            </Button>
          </>
        )}
        {data && (
          <Button type="primary" loading={saving} disabled={saved} onClick={() => void save()}>
            {saveLabel}
          </Button>
        )}
      </header>
      {page.isPending ? (
        <Spin />
      ) : data?.searchEngine ? (
        <div className="shared-page__body">
          <SharedArticle card={data.searchEngine} marks={marks} />
          {marksOpen && marks.length > 0 && (
            <aside
              className="shared-page__marks"
              aria-label={t('dbz的标注', { name: data.author })}
            >
              {marks.map((mark) => (
                <div
                  key={mark.markID}
                  className="shared-page__mark"
                  style={{ borderColor: markBarColor(mark.colorType || 1) }}
                >
                  {mark.text}
                  {mark.noteText && <div className="shared-page__note">{mark.noteText}</div>}
                </div>
              ))}
            </aside>
          )}
        </div>
      ) : data?.mark ? (
        <SharedMark mark={data.mark} />
      ) : (
        <EmptyState text={t('ljysx链接已失效')} />
      )}
    </div>
  );
}

/** The sharer's article with the sharer's marks drawn over it; nothing here can be marked. */
function SharedArticle({ card, marks }: { card: Card; marks: Mark[] }) {
  const root = useRef<HTMLDivElement>(null);
  const safe = useMemo(() => sanitizeArticle(card.content ?? ''), [card.content]);
  useLayoutEffect(() => {
    if (!root.current) return;
    const highlighter = createVantuHighlighter({ container: root.current });
    highlighter.restoreMarks(marks);
    return () => highlighter.destroy();
  }, [safe, marks]);
  return (
    <article className="shared-page__article">
      <div className="shared-page__article-inner">
        <h1>{card.title}</h1>
        <div ref={root} className="reader-page" dangerouslySetInnerHTML={{ __html: safe }} />
      </div>
    </article>
  );
}

function SharedMark({ mark }: { mark: NonNullable<SharePage['mark']> }) {
  const { t } = useTranslation(['share', 'card']);
  const card = mark.searchEngine;
  const source = card ? sourceLabel(card) : {};
  const address = card?.targetURL || card?.resourceURL;
  return (
    <section className="shared-page__mark-only">
      {mark.type === 1 && mark.url ? (
        <img className="share-page__mark-image" src={mark.url} alt="" />
      ) : (
        <div className="shared-page__mark-text">
          {(mark.text ?? '').split('\n').map((line, index) => (
            <p key={index}>{line}</p>
          ))}
        </div>
      )}
      {mark.noteText && <p className="shared-page__note">{mark.noteText}</p>}
      {card && (
        <p className="shared-page__note">
          {t('ckly查看来源')}:{' '}
          <a href={address} target="_blank" rel="noreferrer">
            {source.key ? t(`card$${source.key}`) : source.text} · {card.title}
          </a>
        </p>
      )}
    </section>
  );
}
