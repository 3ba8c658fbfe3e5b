import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Button, Dropdown } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  generateInsight,
  getCardContentWithMarks,
  isSuccess,
  rateInsight,
  readSummary,
} from '../../client';
import { InsightRate } from '../../model/enums';
import { insightQuery } from '../../model/serviceQueries';
import type { Card } from '../../model/wire';
import { EmptyState } from '../../presentation/components/EmptyState';
import { IconButton } from '../../presentation/components/IconButton';
import { SkeletonRows } from '../../presentation/components/SkeletonRows';
import { toMenuItems } from '../../presentation/components/actionMenu';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { pulseMark } from '../../reader/highlighter/highlighter';
import { ReaderUI } from '../../reader/readerState';
import { Icon } from '../../shell/icons/Icon';
import { appEvents } from '../../shell/appEvents';
import { openOutside } from '../../workspace/cardList/cardActions';
import { articleContext, openAssistant } from '../assistant/openAssistant';
import { usePromptMenu } from '../assistant/promptMenu';
import { KeyQuestions } from './KeyQuestions';
import { SectionHeading } from './SectionHeading';
import {
  generationFailure,
  ghostHighlights,
  hostOf,
  insightPanelState,
  insightSections,
  summaryOf,
} from './insightRules';
import './insightPanel.css';

const OPEN_ASSISTANT_AFTER_MS = 200;

/** The AI insight of an article at the reader's right edge: summary, questions, highlights. */
export function InsightPanel({ card }: { card: Card }) {
  const { t } = useTranslation('insight');
  const cardId = card.userSearchEngineID;
  const queryClient = useQueryClient();
  const query = useQuery(insightQuery(cardId));
  const insight = query.data ?? undefined;
  const state = insightPanelState(insight);
  const summary = summaryOf(insight);
  const [generating, setGenerating] = useState(false);
  const rate = ReaderUI((ui) => ui.insightRate) ?? insight?.rate ?? InsightRate.None;
  const readSent = useRef(false);
  const restored = useRef(false);
  const promptMenu = usePromptMenu(useCallback(() => articleContext(card), [card]));

  // An unread summary is read once the panel shows it.
  useEffect(() => {
    if (!summary || summary.isRead || readSent.current) return;
    readSent.current = true;
    void readSummary(cardId).catch(() => undefined);
  }, [summary, cardId]);

  // New ghost highlights are drawn as soon as the insight has them.
  const marksDone = (insight?.aiMarkResult ?? 0) > 0;
  useEffect(() => {
    if (state !== 'finished' || !marksDone || restored.current) return;
    restored.current = true;
    void getCardContentWithMarks(cardId)
      .then((reply) => {
        const marks = isSuccess(reply) ? reply.data.data?.marks : undefined;
        if (marks) appEvents.emit('RestoreMarks', marks as never);
      })
      .catch(() => undefined);
  }, [state, marksDone, cardId]);

  const generate = async () => {
    setGenerating(true);
    try {
      const reply = await generateInsight(cardId).catch(() => undefined);
      if (!reply || !isSuccess(reply)) return;
      const fresh = await queryClient.fetchQuery({ ...insightQuery(cardId), staleTime: 0 });
      const failure = generationFailure(fresh);
      if (failure) showToast('warning', t(failure), { duration: 1 });
    } catch {
      // The read failed: the panel keeps its last state, and the poll goes on.
    } finally {
      setGenerating(false);
    }
  };

  const giveRate = (next: InsightRate) => {
    ReaderUI.setState({ insightRate: next });
    void rateInsight(cardId, next).catch(() => undefined);
  };

  const askMore = () =>
    setTimeout(() => openAssistant(articleContext(card)), OPEN_ASSISTANT_AFTER_MS);

  let body;
  if (query.isPending) {
    body = <SkeletonRows count={3} variant="row" label={t('jzdc加载洞察')} />;
  } else if (query.isError && !insight) {
    body = (
      <EmptyState
        tone="error"
        text={t('dcjzsb洞察加载失败')}
        action={<Button onClick={() => void query.refetch()}>{t('zs重试')}</Button>}
      />
    );
  } else if (state === 'pending') {
    body = (
      <div className="insight-panel__pending" role="status">
        <span className="insight-panel__spinner" aria-hidden="true" />
        <p className="insight-panel__lead">{t('zzhqdc正在获取洞察')}</p>
        <p>{t('nkylkcym你可以离开此页面')}</p>
        <p>{t('dcjzdcl洞察将自动处理')}</p>
      </div>
    );
  } else if (state === 'init') {
    const failure = generationFailure(insight);
    body = (
      <EmptyState
        text={failure ? t(failure) : t('zwdc暂无洞察')}
        tone={failure ? 'error' : 'empty'}
        action={
          <Button type="primary" loading={generating} onClick={() => void generate()}>
            {t('dc洞察')}
          </Button>
        }
      />
    );
  } else {
    const sections = insightSections(insight!);
    const host = hostOf(card.targetURL);
    const ghosts = ghostHighlights(insight);
    body = (
      <div className="insight-panel__result">
        <div className="insight-panel__card">
          <p className="insight-panel__title">{card.title}</p>
          {host && (
            <a
              className="insight-panel__host"
              href={card.targetURL}
              onClick={(event) => {
                event.preventDefault();
                openOutside(card.targetURL);
              }}
            >
              {host}
            </a>
          )}
        </div>
        {sections.quickRead && (
          <section className="insight-section" aria-labelledby="insight-quick-read">
            <SectionHeading id="insight-quick-read" textKey="kd快读" />
            <p className="insight-section__text">{summary?.summary}</p>
          </section>
        )}
        {sections.keyQuestions && <KeyQuestions qas={summary?.qas ?? []} onAskMore={askMore} />}
        {sections.ghostHighlights && (
          <section className="insight-section" aria-labelledby="insight-ghosts">
            <SectionHeading id="insight-ghosts" textKey="hygl幻影高亮" />
            <ul className="insight-ghosts">
              {ghosts.map((mark) => (
                <li key={mark.markID}>
                  <button
                    type="button"
                    className="insight-ghosts__item"
                    onClick={() => {
                      const root = document.querySelector('.reader-page');
                      if (root) pulseMark(root, mark.markID);
                    }}
                  >
                    {mark.text}
                  </button>
                </li>
              ))}
            </ul>
          </section>
        )}
        {sections.feedback && (
          <div className="insight-panel__feedback">
            <span>{t('zgdczmy这个洞察怎么样')}</span>
            <IconButton
              label={t('ybz有帮助')}
              active={rate === InsightRate.UpVote}
              aria-pressed={rate === InsightRate.UpVote}
              icon={<Icon name="icon_thumb_up" size={16} />}
              onClick={() => giveRate(InsightRate.UpVote)}
            />
            <IconButton
              label={t('mybz没有帮助')}
              active={rate === InsightRate.DownVote}
              aria-pressed={rate === InsightRate.DownVote}
              icon={<Icon name="icon_thumb_down" size={16} />}
              onClick={() => giveRate(InsightRate.DownVote)}
            />
          </div>
        )}
      </div>
    );
  }

  return (
    <aside className="insight-panel" aria-label={t('dc洞察')}>
      <header className="insight-panel__header">
        <h2>{t('dc洞察')}</h2>
        <Dropdown
          trigger={['click']}
          menu={{ items: toMenuItems(promptMenu), style: { minWidth: 220 } }}
        >
          <Button size="small" type="text" icon={<Icon name="icon_reader_assistant" size={16} />}>
            {t('xAItwgd向AI提问更多')}
          </Button>
        </Dropdown>
      </header>
      <div className="insight-panel__body">{body}</div>
    </aside>
  );
}
