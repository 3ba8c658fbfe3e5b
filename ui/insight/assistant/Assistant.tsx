import { useQuery } from '@tanstack/react-query';
import { Button, Dropdown } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { moreQasQuery } from '../../model/serviceQueries';
import { useSetting } from '../../model/settings';
import type { Card } from '../../model/wire';
import { toMenuItems } from '../../presentation/components/actionMenu';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { ReaderUI } from '../../reader/readerState';
import { appEvents } from '../../shell/appEvents';
import { cardDialogs } from '../../workspace/cardDialogs';
import {
  askSubject,
  askedQuestions,
  cachedAnswerFor,
  copiedAnswer,
  descriptionWithAnswer,
  modeOf,
  noteWithAnswer,
  recordAsked,
} from './askRules';
import { closeAssistant } from './openAssistant';
import { emphasise, moveActive, suggestedQuestions } from './suggestions';
import { useAnswerStream } from './useAnswerStream';
import './assistant.css';
import { copyWithNotice } from '../../presentation/clipboard';

const SCROLL_EVERY_MS = 100;

interface Entry {
  question: string;
  /** A question of the insight, answered already. */
  answer?: string;
  typed?: boolean;
  section?: 'helpful' | 'common';
}

/** The Ask-AI assistant: a question about the article or a passage, answered as it streams. */
export function Assistant({ card }: { card: Card }) {
  const { t, language } = useTranslation(['reader/assistant', 'insight']);
  const context = ReaderUI((state) => state.assistantContext);
  const { data: options, save: saveOptions } = useSetting('vantu_assistant_options');
  const { state, ask: startStream, stop, reset, show } = useAnswerStream();
  const [active, setActive] = useState(-1);
  const list = useRef<HTMLUListElement>(null);
  const answerBox = useRef<HTMLDivElement>(null);
  const lastScroll = useRef(0);
  const mode = modeOf(context);
  const question = context.question;
  const moreQas = useQuery({
    ...moreQasQuery(context.bookmarkId),
    enabled: mode === 'article' && Boolean(context.bookmarkId),
  });

  const setQuestion = (next: string) =>
    ReaderUI.setState({
      assistantContext: { ...ReaderUI.getState().assistantContext, question: next },
    });

  const entries: Entry[] = [
    ...(mode === 'article' && !question
      ? (moreQas.data ?? []).map((qa, index) => ({
          question: qa.q,
          answer: qa.a,
          section: index === 0 ? ('helpful' as const) : undefined,
        }))
      : []),
    ...suggestedQuestions(mode, language, askedQuestions(options, mode), question).map(
      (suggestion, index) => ({
        ...suggestion,
        section: index === 0 && !question ? ('common' as const) : undefined,
      }),
    ),
  ];

  const ask = (entry: Entry, { again = false } = {}) => {
    const asked = entry.question;
    setQuestion(asked);
    const current = { ...ReaderUI.getState().assistantContext, question: asked };
    if (entry.answer !== undefined) {
      show(entry.answer);
      ReaderUI.setState({
        answerCache: {
          selectionText: current.selectionText,
          question: asked,
          request: { ...askSubject(current), question: asked },
          answer: entry.answer,
        },
      });
      return;
    }
    if (!again) saveOptions(recordAsked(options, mode, asked, Date.now()));
    const cached = again
      ? null
      : cachedAnswerFor(ReaderUI.getState().answerCache, current.selectionText, asked);
    if (cached !== null) show(cached);
    else startStream(current, asked);
  };

  // Opened from a prompt menu with its question: ask at once.
  const opened = useRef(false);
  useEffect(() => {
    if (opened.current) return;
    opened.current = true;
    if (context.selectionText && context.question) ask({ question: context.question });
    // Only the context the assistant opened with counts.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Follow the answer as it grows, at most every 100 ms, and once more after its last piece.
  const scrollTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => {
    if (state.phase !== 'running' || scrollTimer.current) return;
    const wait = Math.max(0, SCROLL_EVERY_MS - (Date.now() - lastScroll.current));
    scrollTimer.current = setTimeout(() => {
      scrollTimer.current = null;
      lastScroll.current = Date.now();
      const box = answerBox.current;
      box?.scrollTo({ top: box.scrollHeight });
    }, wait);
  }, [state]);
  useEffect(() => () => clearTimeout(scrollTimer.current ?? undefined), []);

  useEffect(() => {
    list.current
      ?.querySelector<HTMLElement>('[aria-selected="true"]')
      ?.scrollIntoView({ block: 'nearest' });
  }, [active]);

  const onType = (text: string) => {
    setQuestion(text);
    setActive(-1);
    if (state.phase !== 'idle') reset();
  };

  const onKey = (event: React.KeyboardEvent) => {
    if (state.phase !== 'idle') return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setActive(moveActive(active, entries.length, event.key));
    } else if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
      event.preventDefault();
      const entry = entries[active] ?? (question.trim() ? { question } : undefined);
      if (entry) ask(entry);
    }
  };

  const back = () => {
    reset();
    setQuestion('');
  };

  const copy = async () => {
    const text = copiedAnswer(state.answer, {
      withContext: options.copy_with_context,
      title: card.title,
      address: card.targetURL,
      question,
    });
    await copyWithNotice(text);
  };

  const editCard = cardDialogs((dialogs) => dialogs.editCard);
  const toNote = () => {
    if (context.selectionRange) {
      appEvents.emit('CreateMark', { range: context.selectionRange, noteText: state.answer });
    } else if (context.mark) {
      appEvents.emit('UpdateMarkNote', {
        key: context.mark.key,
        noteText: noteWithAnswer(context.mark.noteText, state.answer),
      });
    }
    closeAssistant();
  };
  const useAs = [
    {
      label: t('tjdglbj添加到高亮笔记'),
      hide: mode !== 'passage',
      disabled: !context.selectionRange && !context.mark,
      onAction: toNote,
    },
    {
      label: t('tjdkpms添加到卡片描述'),
      disabled: !editCard,
      onAction: () => {
        closeAssistant();
        editCard?.({
          ...card,
          description: descriptionWithAnswer(card.description ?? '', state.answer),
        });
      },
    },
  ];

  const keyword = mode === 'article' ? context.title : context.selectionText;
  const activeId = active >= 0 ? `assistant-entry-${active}` : undefined;

  return (
    <div
      className="assistant-layer"
      onMouseDown={(e) => e.target === e.currentTarget && closeAssistant()}
    >
      <section
        className="assistant"
        role="dialog"
        aria-modal="true"
        aria-labelledby="assistant-title"
      >
        <header className="assistant__header">
          <h2 id="assistant-title">{t('wAI问AI')}</h2>
        </header>
        <input
          className="assistant__input"
          autoFocus
          value={question}
          placeholder={t('gywt关于提问', { keyword })}
          aria-label={t('gywt关于提问', { keyword })}
          role="combobox"
          aria-expanded={state.phase === 'idle'}
          aria-controls="assistant-entries"
          aria-activedescendant={activeId}
          onChange={(event) => onType(event.target.value)}
          onKeyDown={onKey}
        />
        {state.phase === 'idle' ? (
          <ul className="assistant__entries" id="assistant-entries" role="listbox" ref={list}>
            {entries.map((entry, index) => (
              <li
                key={`${entry.typed ? '>' : ''}${entry.answer !== undefined ? 'qa' : ''}${entry.question}`}
                role="presentation"
              >
                {entry.section && (
                  <p className="assistant__section" role="presentation">
                    {entry.section === 'helpful'
                      ? t('kynyyzdwt可能对你有用的问题')
                      : t('cyts常用提示')}
                  </p>
                )}
                <div
                  id={`assistant-entry-${index}`}
                  role="option"
                  aria-selected={index === active}
                  className="assistant__entry"
                  onMouseEnter={() => setActive(index)}
                  onClick={() => ask(entry)}
                >
                  {entry.typed
                    ? t('wzs问助手', { keyword: entry.question })
                    : emphasise(entry.question, question).map((piece, at) =>
                        piece.match ? (
                          <mark key={at}>{piece.text}</mark>
                        ) : (
                          <span key={at}>{piece.text}</span>
                        ),
                      )}
                </div>
              </li>
            ))}
          </ul>
        ) : (
          <div
            ref={answerBox}
            className={`assistant__answer${state.phase === 'running' ? ' is-running' : ''}`}
          >
            {state.phase === 'running' && !state.answer && (
              <span className="assistant__thinking">{t('sk思考中')}</span>
            )}
            <div
              role="region"
              aria-label={t('hd回答')}
              aria-live="polite"
              aria-busy={state.phase === 'running'}
            >
              {state.answer}
            </div>
          </div>
        )}
        {state.phase !== 'idle' && (
          <footer className="assistant__footer">
            <Button onClick={back}>{t('fh返回')}</Button>
            {state.phase === 'running' ? (
              <Button onClick={stop}>{t('tz停止')}</Button>
            ) : (
              <>
                <Button onClick={() => ask({ question }, { again: true })}>{t('zs重试')}</Button>
                <Button onClick={() => void copy()}>{t('fz复制')}</Button>
                <Dropdown trigger={['click']} menu={{ items: toMenuItems(useAs) }}>
                  <Button type="primary">{t('yz用作')}</Button>
                </Dropdown>
              </>
            )}
          </footer>
        )}
      </section>
    </div>
  );
}
