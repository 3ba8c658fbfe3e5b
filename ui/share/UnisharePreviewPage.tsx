import { useQuery } from '@tanstack/react-query';
import { Button, ConfigProvider, Spin } from 'antd';
import { useEffect, useRef } from 'react';
import { useParams } from 'react-router-dom';
import { codeOf, collectUnishare, environment, readToken } from '../client';
import { unishareLinkPreviewQuery } from '../model/serviceQueries';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { paletteTheme } from '../presentation/theme/antdTheme';
import { buildCardUrl, buildUnishareLink, handleSchemeRequest } from '../shell/schemeLinks';
import { Icon } from '../shell/icons/Icon';
import { markBarColor } from './shareRules';
import './share.css';

interface SharePreview {
  author?: string;
  article?: {
    title?: string;
    cover?: string;
    description?: string;
    highlightCount?: number;
    noteCount?: number;
    url?: string;
  };
  mark?: {
    colorType?: number;
    highlight?: string;
    imageUrl?: string;
    note?: string;
    title?: string;
  };
}

// The receiver's page keeps its own light look whatever the app's theme: the light palette's
// own values, not the page's (dark) variables.
const LIGHT = paletteTheme(false, () => '');

const inDesktop = () => Boolean(window.__VANTU_HOST__);
const onPhone = () => /android|iphone|ipad|mobile/i.test(navigator.userAgent);
// The WeChat in-app browser cannot hand a link to the app: the page asks to leave it first.
const inWeChat = () => /micromessenger/i.test(navigator.userAgent);

/**
 * Saves the shared item and opens it: in the desktop window the reader opens over the inbox; in
 * a browser the saved card opens in a new tab. Without a session the service's home page opens.
 */
async function collectAndOpen(name: string): Promise<void> {
  if (inDesktop()) return handleSchemeRequest(buildUnishareLink(name));
  if (!readToken()) {
    window.open(environment.serviceOrigin, '_blank', 'noopener');
    return;
  }
  const reply = await collectUnishare(name).catch(() => undefined);
  if (!reply || codeOf(reply) === -3096) return;
  const data = (reply.data?.data ?? {}) as {
    collection?: { userSearchEngineID: string };
    markId?: string | null;
  };
  if (data.collection)
    window.open(
      buildCardUrl(data.collection.userSearchEngineID, data.markId ?? undefined),
      '_blank',
    );
}

/** "/unishare/:id": what someone shared, for the receiver to read in Vantu or save. */
export default function UnisharePreviewPage() {
  const { t } = useTranslation('share');
  const name = useParams().id ?? '';
  const preview = useQuery(unishareLinkPreviewQuery({ name }));
  const data = (preview.data ?? {}) as SharePreview;
  const shared = Boolean(data.article || data.mark);
  const busy = useRef(false);

  useEffect(() => {
    if (preview.isSuccess)
      document.title = shared ? t('yfxdydfx一份新的阅读分享') : t('fxyqx分享已取消');
  }, [preview.isSuccess, shared, t]);

  const openInTab = async () => {
    if (busy.current) return;
    busy.current = true;
    try {
      await collectAndOpen(name);
    } finally {
      busy.current = false;
    }
  };

  return (
    <ConfigProvider theme={LIGHT}>
      <main className="share-page">
        <div className="share-page__column">
          {preview.isPending ? (
            <Spin />
          ) : !shared ? (
            <p className="share-page__heading">{t('nrfxyqx内容分享已取消')}</p>
          ) : (
            <>
              <h1 className="share-page__heading">
                {data.author} {t('zzxnfx正在与你分享')}
              </h1>
              {data.article && <ArticleCard article={data.article} author={data.author ?? ''} />}
              {data.mark && <MarkCard mark={data.mark} />}
              <div className="share-page__actions">
                <Button
                  type="primary"
                  size="large"
                  onClick={() =>
                    inDesktop()
                      ? void handleSchemeRequest(buildUnishareLink(name))
                      : window.location.assign(buildUnishareLink(name))
                  }
                >
                  {t('zvtzyd在Vantu中阅读')}
                </Button>
                {!onPhone() && (
                  <Button size="large" onClick={() => void openInTab()}>
                    {t('zxbqydk在新标签页打开')}
                  </Button>
                )}
              </div>
            </>
          )}
          {inWeChat() && (
            <div className="share-page__wechat" role="note">
              <p>
                {t('djymysjd点击页面右上角的')} <Icon name="icon_reader_more" />
              </p>
              <p>{t('zcdzxzzmrllqdk在菜单中选择在默认浏览器中打开')}</p>
            </div>
          )}
          <a
            className="share-page__logo"
            href={environment.serviceOrigin}
            target="_blank"
            rel="noreferrer"
          >
            Vantu
          </a>
        </div>
      </main>
    </ConfigProvider>
  );
}

function ArticleCard({
  article,
  author,
}: {
  article: NonNullable<SharePreview['article']>;
  author: string;
}) {
  const { t } = useTranslation('share');
  const highlights = article.highlightCount ?? 0;
  const notes = article.noteCount ?? 0;
  return (
    <section className="share-page__card" aria-label={article.title}>
      <div className="share-page__row">
        <h2>{article.title}</h2>
        {article.cover && <img className="share-page__cover" src={article.cover} alt="" />}
      </div>
      {article.description && <p className="share-page__clamp4">{article.description}</p>}
      {(highlights > 0 || notes > 0) && (
        <span className="share-page__badge">
          {author} {t('tjlggl添加了个高亮', { count: highlights })}
          {notes > 0 && ` ${t('hgbj和个笔记', { count: notes })}`}
        </span>
      )}
      {article.url && onPhone() && (
        <p className="share-page__origin">
          {t('dkylj打开原链接')} {article.url}
        </p>
      )}
    </section>
  );
}

function MarkCard({ mark }: { mark: NonNullable<SharePreview['mark']> }) {
  return (
    <section className="share-page__card" aria-label={mark.title}>
      <div className="share-page__row">
        <span
          className="share-page__bar"
          style={{ background: markBarColor(mark.colorType ?? 1) }}
        />
        <div>
          {mark.highlight && <p className="share-page__clamp4">{mark.highlight}</p>}
          {mark.imageUrl && <img className="share-page__mark-image" src={mark.imageUrl} alt="" />}
        </div>
      </div>
      {mark.note && <p className="share-page__clamp4">{mark.note}</p>}
      {mark.title && <p className="share-page__clamp1">{mark.title}</p>}
    </section>
  );
}
